// The raw SCPI socket: newline-terminated text over TCP, connected without blocking so that the
// deadline holds for every address the host resolves to.
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "cli/transports/fd_transport.h"
#include "cli/transports/transport_openers.h"

namespace {

// Owns the getaddrinfo() list, so it is freed on every way out of open_tcp_transport(), exceptions
// included.
struct resolved_addresses {
    addrinfo* first = nullptr;
    ~resolved_addresses() { if (first) freeaddrinfo(first); }
};

// A socket connected to `address`, or -1 with errno saying why (ETIMEDOUT at the deadline).
int connect_before(const addrinfo& address, deadline until) {
    // The socket stays non-blocking after it is connected, and the caller owns the descriptor
    // returned.
    const int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return -1;
    int error_number = 0;
    if (connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        error_number = errno;
        // EINPROGRESS means the connection is still being made; any other error is final, and a
        // connect that succeeds at once skips the wait.
        if (error_number == EINPROGRESS) {
            pollfd watched{fd, POLLOUT, 0};
            int ready;
            // remaining() is taken again after each interrupting signal, so signals cannot stretch
            // the wait past the deadline. Once the deadline has passed it is 0, and poll() only
            // checks.
            do ready = poll(&watched, 1, static_cast<int>(until.remaining().count()));
            while (ready < 0 && errno == EINTR);
            socklen_t length = sizeof error_number;
            // A writable socket only means that the attempt has ended. SO_ERROR tells how, and
            // overwrites EINPROGRESS with 0 on success or with the reason for the failure.
            if (ready == 0) error_number = ETIMEDOUT;
            else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error_number, &length) != 0) error_number = errno;
        }
    }
    if (error_number != 0) {
        close(fd);
        // close() may change errno, so the reason is put back after it for the caller to read.
        errno = error_number;
        return -1;
    }
    // Commands are small and each waits for its answer: send them at once.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace

std::unique_ptr<transport> open_tcp_transport(const std::string& url, const std::string& host, uint16_t port,
                                              deadline until) {
    addrinfo wanted{};
    // Accepts IPv4 and IPv6 addresses alike; asking for SOCK_STREAM avoids a separate entry for
    // each socket type.
    wanted.ai_family = AF_UNSPEC;
    wanted.ai_socktype = SOCK_STREAM;
    resolved_addresses addresses;
    const int lookup = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &addresses.first);
    // These codes say that the name has no usable address; others, such as a temporary resolver
    // failure, are reported in the resolver's own words below.
    if (lookup == EAI_NONAME || lookup == EAI_NODATA || lookup == EAI_FAIL)
        throw transport_error(transport_failure::unresolved, url + ": the host '" + host + "' does not resolve");
    if (lookup != 0)
        throw transport_error(transport_failure::unresolved,
                              url + ": cannot look up '" + host + "': " + gai_strerror(lookup));
    int last_error = 0;
    // Tries the addresses in the resolver's order, and the first to connect wins.
    for (const addrinfo* address = addresses.first; address; address = address->ai_next) {
        const int fd = connect_before(*address, until);
        if (fd >= 0) return std::make_unique<fd_transport>(url, fd);
        last_error = errno;
        // The addresses share one deadline, so an attempt that runs up to it leaves no time for
        // the next.
        if (last_error == ETIMEDOUT) break;
    }
    // The failure reported is that of the last address tried: if the first refuses and the second
    // is unreachable, the caller gets `device`, not `refused`.
    if (last_error == ECONNREFUSED)
        throw transport_error(transport_failure::refused,
                              url + ": connection refused (nothing listens on port " + std::to_string(port) + ")");
    if (last_error == ETIMEDOUT)
        throw transport_error(transport_failure::timed_out,
                              url + ": timed out after " + seconds_text(until.timeout) + " connecting");
    throw transport_error(transport_failure::device, url + ": cannot connect: " + error_text(last_error));
}
