#pragma once
// A transport over one non-blocking file descriptor (socket, tty, character device), its
// waits bounded by poll(): the common part of the tcp, serial and usbtmc transports.
#include "cli/transports/buffered_transport.h"

class fd_transport : public buffered_transport {
public:
    fd_transport(std::string url, int fd);
    ~fd_transport() override;
    fd_transport(const fd_transport&) = delete;
    fd_transport& operator=(const fd_transport&) = delete;

    void write(std::string_view bytes, deadline until) override;
    void close() override;

protected:
    bool receive_some(std::string& into, steady_time until, const std::string& what_was_read) override;
    // Waits for `events` on the descriptor until `until`: false when the time ran out.
    bool wait_for(short events, steady_time until);
    [[noreturn]] void fail_closed(const std::string& how_far);
    [[noreturn]] void fail_io(const char* doing, int error_number);

    int fd;

private:
    bool is_socket;  // whose peer's going away must not raise SIGPIPE
};

// errno's text, as the messages give it.
std::string error_text(int error_number);
