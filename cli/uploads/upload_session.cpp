#include "cli/uploads/upload_session.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>

#include "cli/transports/scpi_conversation.h"

namespace {

enum data_phase : int { before_data, during_data, after_data };
volatile std::sig_atomic_t phase = before_data;

// Only what is safe in a signal handler: a fixed message and _exit. A wait for an instrument
// that does not answer would otherwise hold the interrupt until the timeout.
extern "C" void on_interrupt(int) {
    static constexpr std::string_view messages[] = {
        "send: interrupted before the waveform's data was sent\n",
        "send: interrupted during the waveform's data: the instrument may now hold a partial waveform\n",
        "send: interrupted after the waveform's data: its settings may be incomplete\n",
    };
    const std::string_view message = messages[phase];
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    _exit(130);  // 128 + SIGINT, as a shell reports it
}

// Large enough that the per-write cost vanishes, small enough that SIGINT and progress are prompt.
constexpr std::size_t piece_bytes = 64 * 1024;

}  // namespace

void catch_upload_interrupts() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

upload_session::upload_session(transport& wire, const instrument_profile& profile, const playback_plan& plan,
                               const upload_request& request, std::chrono::milliseconds timeout,
                               bool message_per_write, std::ostream* dry_run_record)
    : wire(wire),
      profile(profile),
      plan(plan),
      request(request),
      timeout(timeout),
      message_per_write(message_per_write),
      record(dry_run_record) {}

void upload_session::note(const std::string& text) {
    if (record) *record << "  (" << text << ")\n";
}

void upload_session::tell(const std::string& text) {
    if (record)
        note(text);
    else
        std::cerr << "send: " << text << "\n";
}

void upload_session::command(std::string_view text) { send_command(wire, text, next()); }

std::optional<std::string> upload_session::ask(std::string_view query_text, const std::string& why) {
    if (dry_run()) {
        wire.write(std::string(query_text) + "\n", next());
        note("asks " + why);
        return std::nullopt;
    }
    return query(wire, query_text, next());
}

void upload_session::expect_reply(std::string_view expected, std::string_view after) {
    if (dry_run()) {
        note("waits for the reply " + std::string(expected));
        return;
    }
    std::string reply = wire.read_line(next());
    while (!reply.empty() && (reply.back() == ' ' || reply.back() == '\r')) reply.pop_back();
    // Some JDS firmware ends its ":ok" with a full stop (sigrok's driver).
    if (reply == std::string(expected) + ".") reply.pop_back();
    if (reply != expected)
        throw transport_error(transport_failure::bad_reply, wire.name() + ": after " + std::string(after) +
                                                                " the instrument answered '" + reply + "', not '" +
                                                                std::string(expected) + "'");
}

void upload_session::send_data(std::string_view head, std::string_view data, std::string_view tail) {
    if (!data_started && data_total == 0) data_total = data.size();
    data_started = true;
    // Until the last byte of the waveform's last message has gone, an interruption is during it.
    const auto sent_part = [&] { phase = data_sent < data_total ? during_data : after_data; };
    if (dry_run() || message_per_write) {
        phase = during_data;
        wire.write(std::string(head) + std::string(data) + std::string(tail), next());
        data_sent += data.size();
        sent_part();
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    const bool show_progress = isatty(STDERR_FILENO) == 1;
    bool progress_shown = false;
    phase = during_data;
    wire.write(head, next());
    for (std::size_t done = 0; done < data.size();) {
        const std::size_t piece = std::min(piece_bytes, data.size() - done);
        wire.write(data.substr(done, piece), next());
        done += piece;
        data_sent += piece;
        if (show_progress && std::chrono::steady_clock::now() - started > std::chrono::seconds(1)) {
            std::cerr << "\rsent " << data_sent << " of " << data_total << " bytes" << std::flush;
            progress_shown = true;
        }
    }
    if (progress_shown) std::cerr << '\n';
    if (!tail.empty()) wire.write(tail, next());
    sent_part();
}

std::string upload_session::progress_text() const {
    if (!data_started) return "before the waveform's data";
    if (data_sent == data_total) return "after all " + std::to_string(data_total) + " bytes of the waveform";
    return "after " + std::to_string(data_sent) + " of " + std::to_string(data_total) + " bytes of the waveform";
}
