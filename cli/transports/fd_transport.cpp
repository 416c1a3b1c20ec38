/*
 * Moves bytes over a descriptor with a time limit. Reading and writing share one pattern: wait_for
 * polls until the descriptor is ready or the time is up, one system call follows, and a call that
 * was interrupted or would block goes round again. Failures become transport_errors that tell a
 * closed connection, a timeout and a device error apart. The value -1 in fd marks a closed
 * transport and is checked before any I/O.
 */
#include "cli/transports/fd_transport.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

std::string error_text(int error_number) { return std::strerror(error_number); }

fd_transport::~fd_transport() { close(); }

// Resetting fd makes a second call harmless, such as the destructor's after an explicit close,
// which might otherwise close a reused number.
void fd_transport::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool fd_transport::wait_for(short events, steady_time until) {
    for (;;) {
        // The remaining time is worked out anew each round, so signals that interrupt poll do not
        // lengthen the wait.
        const deadline left{until, {}};
        pollfd watched{fd, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.remaining().count()));
        // Hang-ups and errors also make poll return a positive count; the read or write that
        // follows then finds the cause.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) fail_io("waiting", errno);
        // A zero from poll counts as a timeout only once the deadline itself has passed.
        if (ready == 0 && left.passed()) return false;
    }
}

void fd_transport::fail_closed(const std::string& how_far) {
    throw transport_error(transport_failure::closed, name() + ": the instrument closed the connection with " + how_far);
}

void fd_transport::fail_io(const char* doing, int error_number) {
    throw transport_error(transport_failure::device, name() + ": " + doing + ": " + error_text(error_number));
}

namespace {

// A descriptor fstat cannot examine counts as no socket, so write() uses plain ::write for it.
bool names_a_socket(int fd) {
    struct stat about{};
    return fstat(fd, &about) == 0 && S_ISSOCK(about.st_mode);
}

}  // namespace

fd_transport::fd_transport(std::string url, int fd)
    : buffered_transport(std::move(url)), fd(fd), is_socket(names_a_socket(fd)) {}

void fd_transport::write(std::string_view bytes, deadline until) {
    if (fd < 0) throw transport_error(transport_failure::closed, name() + ": written to after it was closed");
    const auto how_far = [&](std::size_t sent) {
        return std::to_string(sent) + " of " + std::to_string(bytes.size()) + " bytes sent";
    };
    const auto timed_out = [&](std::size_t sent) {
        return transport_error(transport_failure::timed_out,
                               name() + ": timed out after " + seconds_text(until.timeout) + " with " + how_far(sent));
    };
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!wait_for(POLLOUT, until.at)) throw timed_out(sent);
        // At most 1 MiB per call, so the deadline is looked at between the pieces of a long
        // transfer.
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - sent, 1 << 20);
        // A socket whose peer has gone reports EPIPE instead of raising SIGPIPE.
        const ssize_t done = is_socket ? ::send(fd, bytes.data() + sent, chunk, MSG_NOSIGNAL)
                                       : ::write(fd, bytes.data() + sent, chunk);
        if (done >= 0) {
            // A call may accept only part of the chunk; the next round continues from there.
            sent += static_cast<std::size_t>(done);
        } else if (errno == EPIPE || errno == ECONNRESET || errno == EIO) {
            fail_closed(how_far(sent));
        } else if (errno == ETIMEDOUT) {
            throw timed_out(sent);
        } else if (errno != EAGAIN && errno != EINTR) {
            // EAGAIN and EINTR fall through to another wait with sent unchanged.
            fail_io("writing", errno);
        }
    }
}

bool fd_transport::receive_some(std::string& into, steady_time until, const std::string& what_was_read) {
    if (fd < 0) throw transport_error(transport_failure::closed, name() + ": read after it was closed");
    for (;;) {
        if (!wait_for(POLLIN, until)) return false;
        char arrived[65536];
        // Returns after the first successful read, with up to 64 KiB; callers needing more call
        // again.
        const ssize_t got = ::read(fd, arrived, sizeof arrived);
        if (got > 0) {
            into.append(arrived, static_cast<std::size_t>(got));
            return true;
        }
        // A pty whose other side has closed reads EIO; a socket reads 0.
        if (got == 0 || errno == ECONNRESET || errno == EIO) fail_closed(what_was_read);
        // Reached only with got below zero, as fail_closed does not return, so errno belongs to
        // this read.
        if (errno != EAGAIN && errno != EINTR) fail_io("reading", errno);
    }
}
