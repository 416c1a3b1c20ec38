// Any tty in raw mode, with the framing the instrument family asks for. libserialport only
// lists ports: it finds them through sysfs, so it cannot open a pseudo-terminal, and termios
// does the same job for every tty.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "cli/transports/fd_transport.h"
#include "cli/transports/transport_openers.h"
#include "cli/transports/transport_url.h"

namespace {

speed_t speed_for(int baud) {
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
    }
}

}  // namespace

std::unique_ptr<transport> open_serial_transport(const std::string& url, const std::string& path, int baud,
                                                 serial_framing framing) {
    const speed_t speed = speed_for(baud);
    if (speed == B0)
        throw url_error("'" + url + "': " + std::to_string(baud) +
                        " baud is not a standard rate (1200 .. 921600, e.g. 9600, 115200)");
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw transport_error(transport_failure::device, url + ": cannot open " + path + ": " + error_text(errno));
    auto port = std::make_unique<fd_transport>(url, fd);
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        throw transport_error(transport_failure::device, url + ": " + path + " is not a serial port: " + error_text(errno));
    cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    if (framing == serial_framing::eight_n_two) settings.c_cflag |= CSTOPB;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        throw transport_error(transport_failure::device, url + ": cannot configure " + path + ": " + error_text(errno));
    // Whatever the port held from before is no answer to us.
    tcflush(fd, TCIOFLUSH);
    return port;
}
