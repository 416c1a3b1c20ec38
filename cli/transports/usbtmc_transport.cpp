// The kernel's USBTMC character device. Its read() asks the instrument for one message and
// blocks until it comes or the driver's own timeout passes; poll() does not report such data as
// readable. So on the real device each read sets the driver's timeout to what is left of the
// deadline, and anything else opened this way (a pseudo-terminal in the tests) is waited on
// with poll() like any descriptor.
#include <fcntl.h>
#include <linux/usb/tmc.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/transports/fd_transport.h"
#include "cli/transports/transport_openers.h"

namespace {

class usbtmc_device : public fd_transport {
public:
    using fd_transport::fd_transport;

    void write(std::string_view bytes, deadline until) override {
        if (fd >= 0) set_driver_timeout(until);
        fd_transport::write(bytes, until);
    }

protected:
    bool receive_some(std::string& into, steady_time until, const std::string& what_was_read) override {
        if (fd < 0) throw transport_error(transport_failure::closed, name() + ": read after it was closed");
        const deadline left{until, {}};
        if (left.passed()) return false;
        set_driver_timeout(left);
        char arrived[65536];
        for (;;) {
            const ssize_t got = ::read(fd, arrived, sizeof arrived);
            if (got > 0) {
                into.append(arrived, static_cast<std::size_t>(got));
                return true;
            }
            if (got == 0 || errno == ETIMEDOUT) return false;
            if (errno == ENODEV || errno == EPIPE) fail_closed(what_was_read);
            if (errno != EINTR) fail_io("reading", errno);
        }
    }

private:
    void set_driver_timeout(deadline until) {
        // The driver takes whole milliseconds and refuses less than its minimum (100 ms).
        __u32 timeout_ms = static_cast<__u32>(std::max<long long>(until.remaining().count(), 100));
        if (ioctl(fd, USBTMC_IOCTL_SET_TIMEOUT, &timeout_ms) != 0) fail_io("setting the timeout", errno);
    }
};

}  // namespace

std::unique_ptr<transport> open_usbtmc_transport(const std::string& url, const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw transport_error(transport_failure::device, url + ": cannot open " + path + ": " + error_text(errno));
    __u32 driver_timeout = 0;
    if (ioctl(fd, USBTMC_IOCTL_GET_TIMEOUT, &driver_timeout) == 0) {
        // The driver's own timeout bounds each call, so the calls may block.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return std::make_unique<usbtmc_device>(url, fd);
    }
    return std::make_unique<fd_transport>(url, fd);
}
