// VXI-11 through liblxi. As Debian packages it, every RPC call waits a fixed 25 s whatever
// timeout it is given, so each call runs on a thread of its own and the caller waits only until
// its deadline: a call still running then is left to finish by itself, the link counts as lost,
// and whichever ends last (the call or close()) disconnects. liblxi also reports a link the
// instrument refused only at the first send, which then sends 0 bytes.
#include <lxi.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "cli/transports/buffered_transport.h"
#include "cli/transports/liblxi_setup.h"
#include "cli/transports/transport_openers.h"

namespace {

// The liblxi device of one link, shared with calls that may outlive the transport.
struct lxi_link {
    std::mutex lock;
    std::condition_variable finished;
    int device = -1;
    bool call_running = false;
    bool closed = false;
    int result = 0;

    void disconnect_if_idle() {
        if (closed && !call_running && device >= 0) {
            lxi_disconnect(device);
            device = -1;
        }
    }
};

// The timeout liblxi is given: whole seconds, as it adds (ms % 1000) * 1000 to tv_nsec without
// carrying, and a second past the deadline, so that a silent instrument meets the caller's
// deadline (a timeout) before liblxi's own failure, which does not say why.
int liblxi_timeout_ms(deadline until) {
    const long long ms = until.remaining().count();
    return static_cast<int>((ms + 999) / 1000 + 1) * 1000;
}

// Runs `call` (given the device) on its own thread; false when `until` came first. A call that
// `connects` gives the link its device, even when it finishes after the caller gave up.
bool run_before(const std::shared_ptr<lxi_link>& link, std::function<int(int)> call, steady_time until,
                bool connects = false) {
    std::unique_lock<std::mutex> held(link->lock);
    link->call_running = true;
    const int device = link->device;
    std::thread([link, call = std::move(call), device, connects] {
        const int result = call(device);
        std::lock_guard<std::mutex> done(link->lock);
        link->result = result;
        if (connects && result >= 0) link->device = result;
        link->call_running = false;
        link->finished.notify_all();
        link->disconnect_if_idle();
    }).detach();
    return link->finished.wait_until(held, until, [&] { return !link->call_running; });
}

class vxi11_transport : public buffered_transport {
public:
    vxi11_transport(std::string url, std::shared_ptr<lxi_link> link) : buffered_transport(std::move(url)), link(std::move(link)) {}
    ~vxi11_transport() override { close(); }
    vxi11_transport(const vxi11_transport&) = delete;
    vxi11_transport& operator=(const vxi11_transport&) = delete;

    void write(std::string_view bytes, deadline until) override {
        check_usable();
        const std::string message(bytes);
        const auto how_far = [&](long long sent) {
            return std::to_string(sent) + " of " + std::to_string(bytes.size()) + " bytes sent";
        };
        const int timeout_ms = liblxi_timeout_ms(until);
        if (!run_before(link, [message, timeout_ms](int device) {
                return lxi_send(device, message.data(), static_cast<int>(message.size()), timeout_ms);
            }, until.at))
            lose("timed out after " + seconds_text(until.timeout) + " with " + how_far(0) + " confirmed");
        const int sent = link->result;
        if (sent == 0 && !bytes.empty())
            throw transport_error(transport_failure::refused, name() + ": the instrument refused the link (0 of " +
                                                                  std::to_string(bytes.size()) + " bytes sent)");
        if (sent < 0 || static_cast<std::size_t>(sent) < bytes.size())
            throw transport_error(transport_failure::closed,
                                  name() + ": sending failed with " + how_far(std::max(sent, 0)));
    }

    void close() override {
        std::lock_guard<std::mutex> held(link->lock);
        link->closed = true;
        link->disconnect_if_idle();
    }

protected:
    bool receive_some(std::string& into, steady_time until, const std::string& what_was_read) override {
        check_usable();
        auto arrived = std::make_shared<std::string>(1 << 20, '\0');
        const int timeout_ms = liblxi_timeout_ms(deadline{until, {}});
        if (!run_before(link, [arrived, timeout_ms](int device) {
                return lxi_receive(device, arrived->data(), static_cast<int>(arrived->size()), timeout_ms);
            }, until)) {
            lost = true;
            return false;
        }
        if (link->result < 0)
            throw transport_error(transport_failure::closed,
                                  name() + ": the instrument did not deliver its answer (" + what_was_read + ")");
        into.append(arrived->data(), static_cast<std::size_t>(link->result));
        return true;
    }

private:
    void check_usable() const {
        if (lost)
            throw transport_error(transport_failure::timed_out, name() + ": an earlier call timed out; the link is lost");
        if (link->closed) throw transport_error(transport_failure::closed, name() + ": used after it was closed");
    }
    [[noreturn]] void lose(const std::string& what) {
        lost = true;
        throw transport_error(transport_failure::timed_out, name() + ": " + what);
    }

    std::shared_ptr<lxi_link> link;
    bool lost = false;
};

}  // namespace

void initialise_liblxi() {
    static std::once_flag once;
    std::call_once(once, [] { lxi_init(); });
}

std::unique_ptr<transport> open_vxi11_transport(const std::string& url, const std::string& host, deadline until) {
    initialise_liblxi();
    auto link = std::make_shared<lxi_link>();
    const int timeout_ms = liblxi_timeout_ms(until);
    const bool in_time = run_before(link, [host, timeout_ms](int) {
        return lxi_connect(host.c_str(), 0, "inst0", timeout_ms, VXI11);
    }, until.at, true);
    if (!in_time) {
        // The connect may yet succeed: the link must then be let go when it does.
        std::lock_guard<std::mutex> held(link->lock);
        link->closed = true;
        throw transport_error(transport_failure::timed_out,
                              url + ": timed out after " + seconds_text(until.timeout) + " connecting");
    }
    if (link->result < 0)
        throw transport_error(transport_failure::refused,
                              url + ": cannot connect: no VXI-11 instrument answers at " + host +
                                  " (its portmapper or core channel refused or does not resolve)");
    return std::make_unique<vxi11_transport>(url, std::move(link));
}
