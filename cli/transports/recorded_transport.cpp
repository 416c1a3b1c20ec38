/*
 * Wraps the transport interface in two recording classes that callers reach through the factory
 * functions at the end. One has no wire behind it and only writes out what would be sent; the
 * other owns a real transport, forwards calls to it and logs around them. In the trace, writes and
 * reads run through logged(), which records a transport_error and rethrows it, while note() stamps
 * and flushes each line.
 */
#include "cli/transports/recorded_transport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "cli/transports/conversation_text.h"

namespace {

// The stream is held by reference, so it must outlive the transport.
class dry_run_transport : public transport {
public:
    dry_run_transport(std::string url, std::ostream& record) : url(std::move(url)), record(record) {}

    void write(std::string_view bytes, deadline) override { record << "> " << conversation_text(bytes) << '\n'; }
    std::string read_line(deadline) override { nobody_answers(); }
    std::string read_block(deadline) override { nobody_answers(); }
    // Silence is a normal outcome here, unlike for the other reads, so this returns empty text
    // instead of throwing.
    std::string read_pending(std::chrono::milliseconds) override { return {}; }
    void close() override {}
    const std::string& name() const override { return url; }

private:
    [[noreturn]] void nobody_answers() {
        throw transport_error(transport_failure::no_instrument, url + ": a dry run has no instrument to answer");
    }

    std::string url;
    std::ostream& record;
};

class trace_transport : public transport {
public:
    trace_transport(std::unique_ptr<transport> traced, const std::string& path)
        : traced(std::move(traced)), log(path), opened(std::chrono::steady_clock::now()) {
        if (!log)
            throw transport_error(transport_failure::device, "cannot write the trace " + path + ": " + std::strerror(errno));
        // name() reads the member, which is already set; the constructor parameter of the same
        // name has been moved from by now.
        note(' ', "opened " + name());
    }

    void write(std::string_view bytes, deadline until) override {
        // Noted before sending, so a write that fails still shows its '>' line, followed by the
        // '!' line from logged().
        note('>', conversation_text(bytes));
        logged([&] { traced->write(bytes, until); });
    }
    std::string read_line(deadline until) override {
        return logged([&] { return traced->read_line(until); }, conversation_text);
    }
    std::string read_block(deadline until) override {
        return logged([&] { return traced->read_block(until); }, block_text);
    }
    std::string read_pending(std::chrono::milliseconds quiet) override {
        return logged([&] { return traced->read_pending(quiet); }, conversation_text);
    }
    void close() override {
        note(' ', "closed");
        traced->close();
    }
    const std::string& name() const override { return traced->name(); }

private:
    void note(char direction, const std::string& text) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
        char stamp[32];
        // At 1.5 ms a write of *IDN? gives "  0.001500 > *IDN?": seconds padded to ten characters,
        // then the direction.
        std::snprintf(stamp, sizeof stamp, "%10.6f %c ", seconds, direction);
        log << stamp << text << '\n' << std::flush;
    }
    // Only a transport_error gets a '!' line; the rethrow keeps the caller's view of the failure
    // the same as without a trace.
    template <typename call_type>
    void logged(call_type call) {
        try {
            call();
        } catch (const transport_error& error) {
            note('!', error.what());
            throw;
        }
    }
    template <typename call_type, typename render_type>
    std::string logged(call_type call, render_type render) {
        std::string got;
        // The inner overload logs a failure and throws, so the '<' line appears only for a read
        // that succeeded.
        logged([&] { got = call(); });
        note('<', render(got));
        return got;
    }

    std::unique_ptr<transport> traced;
    std::ofstream log;
    steady_time opened;
};

}  // namespace

std::unique_ptr<transport> make_dry_run_transport(std::string url, std::ostream& record) {
    return std::make_unique<dry_run_transport>(std::move(url), record);
}

std::unique_ptr<transport> make_trace_transport(std::unique_ptr<transport> traced, const std::string& trace_path) {
    return std::make_unique<trace_transport>(std::move(traced), trace_path);
}
