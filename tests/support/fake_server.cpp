#include "tests/support/fake_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

fake_server::fake_server(fake_endpoint where, std::chrono::seconds lifetime)
    : where(where), end_of_life(std::chrono::steady_clock::now() + lifetime) {
    if (where == fake_endpoint::tcp) {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 4) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the fake instrument cannot listen on 127.0.0.1");
        tcp_port = ntohs(address.sin_port);
    } else {
        char name[256];
        if (openpty(&pty_master, &pty_slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("the fake instrument cannot open a pseudo-terminal");
        pty_name = name;
        // Raw from the start, so that nothing echoes before the client configures the tty; the
        // fake keeps its own slave open, so a client closing it does not hang the master up.
        termios settings{};
        tcgetattr(pty_slave, &settings);
        cfmakeraw(&settings);
        tcsetattr(pty_slave, TCSANOW, &settings);
        fcntl(pty_master, F_SETFL, O_NONBLOCK);
    }
}

fake_server::~fake_server() {
    stop();
    for (int fd : {listener, client, pty_master, pty_slave})
        if (fd >= 0) close(fd);
}

void fake_server::start() { server = std::thread([this] { serve(); }); }

void fake_server::stop() {
    stopping = true;
    if (server.joinable()) server.join();
}

bool fake_server::tty_two_stop_bits() const {
    termios settings{};
    return pty_slave >= 0 && tcgetattr(pty_slave, &settings) == 0 && (settings.c_cflag & CSTOPB) != 0;
}

void fake_server::send_to_client(std::string_view bytes) {
    const int fd = where == fake_endpoint::tcp ? client : pty_master;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (fd >= 0 && !bytes.empty() && std::chrono::steady_clock::now() < give_up) {
        const ssize_t sent = where == fake_endpoint::tcp ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                                         : ::write(fd, bytes.data(), bytes.size());
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd watched{fd, POLLOUT, 0};
            poll(&watched, 1, 20);
        }
    }
}

void fake_server::hang_up() {
    // A pseudo-terminal drops what its other side has not yet read when it hangs up: wait
    // (a little) until the client has read what was sent, as an instrument's cable would. The
    // kernel passes written bytes on to the other side a moment later, hence the first step.
    if (where == fake_endpoint::pty) poll(nullptr, 0, 50);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (int unread = 1; where == fake_endpoint::pty && unread > 0 && std::chrono::steady_clock::now() < give_up;)
        if (ioctl(pty_slave, TIOCINQ, &unread) != 0 || unread > 0) poll(nullptr, 0, 5);
    int& fd = where == fake_endpoint::tcp ? client : pty_master;
    if (fd >= 0) close(fd);
    fd = -1;
    if (where == fake_endpoint::pty && pty_slave >= 0) close(pty_slave);
    if (where == fake_endpoint::pty) pty_slave = -1;
}

void fake_server::serve() {
    while (!stopping && std::chrono::steady_clock::now() < end_of_life) {
        const int reading = where == fake_endpoint::tcp ? client : pty_master;
        pollfd watched[2] = {{reading, POLLIN, 0}, {client < 0 ? listener : -1, POLLIN, 0}};
        if (poll(watched, 2, 20) <= 0) {
            std::lock_guard<std::mutex> held(state);
            on_idle();
            continue;
        }
        if (watched[1].revents & POLLIN) {
            client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            std::lock_guard<std::mutex> held(state);
            if (client >= 0) on_connect();
            continue;
        }
        if (!(watched[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char arrived[65536];
        const ssize_t got = read(reading, arrived, sizeof arrived);
        if (got > 0) {
            std::lock_guard<std::mutex> held(state);
            on_bytes(std::string_view(arrived, static_cast<std::size_t>(got)));
        } else if (where == fake_endpoint::tcp && (got == 0 || (errno != EAGAIN && errno != EINTR))) {
            // The client has gone: wait for the next one.
            close(client);
            client = -1;
        } else if (where == fake_endpoint::pty) {
            // No client holds the tty open just now (the master reads EIO): wait a step.
            poll(nullptr, 0, 20);
        }
    }
}
