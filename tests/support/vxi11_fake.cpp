/*
 * Plays the instrument on one thread, which polls two listening sockets and the connections made
 * to them, rebuilds RPC records from the byte streams and answers each one. A client asks for the
 * core port, then opens a link, and from there its writes and reads are passed to the SCPI port
 * and back. Connections from both listeners are handled alike, since the program number in the
 * call picks the answer. The constructor has both listeners open before it starts the thread; the
 * destructor stops and joins the thread before it closes them.
 */
#include "tests/support/vxi11_fake.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr uint32_t portmapper_program = 100000, core_program = 0x0607AF;
constexpr uint32_t create_link = 10, device_write = 11, device_read = 12, destroy_link = 23;
constexpr uint32_t read_ended = 4;  // reason: the message is complete
constexpr uint32_t io_timeout_error = 15, device_not_accessible = 3;

// Reads big-endian units from a string it only refers to, so the string must outlive the reader. A
// read past the end throws.
struct xdr_reader {
    const std::string& data;
    std::size_t at = 0;
    uint32_t u32() {
        if (at + 4 > data.size()) throw std::runtime_error("short RPC message");
        uint32_t value;
        std::memcpy(&value, data.data() + at, 4);
        at += 4;
        return ntohl(value);
    }
    std::string opaque() {
        const uint32_t length = u32();
        if (at + length > data.size()) throw std::runtime_error("short RPC message");
        std::string bytes = data.substr(at, length);
        // XDR pads to a multiple of four: 5 bytes advance by (5 + 3) / 4 * 4 = 8, 4 bytes by 4,
        // and none by 0.
        at += (length + 3) / 4 * 4;
        return bytes;
    }
};

struct xdr_writer {
    std::string out;
    xdr_writer& u32(uint32_t value) {
        value = htonl(value);
        out.append(reinterpret_cast<const char*>(&value), 4);
        return *this;
    }
    xdr_writer& opaque(const std::string& bytes) {
        u32(static_cast<uint32_t>(bytes.size()));
        out += bytes;
        // The outer remainder keeps a full unit from gaining padding: 8 bytes get (4 - 0) % 4 = 0
        // zeros, 5 bytes get 3.
        out.append((4 - bytes.size() % 4) % 4, '\0');
        return *this;
    }
};

int listen_on(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Lets a later fake bind the same fixed port while connections of an earlier one still linger
    // in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0)
        throw std::runtime_error("the VXI-11 fake cannot listen on 127.0.0.1:" + std::to_string(port));
    return fd;
}

uint16_t port_of(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// One client connection: its RPC records, cut from the stream by their record marks.
struct rpc_connection {
    int fd;
    // stream holds bytes not yet cut into fragments; record joins the fragments of one call until
    // the last has come.
    std::string stream, record;
    int instrument = -1;  // the SCPI fake's socket, while a link is open
};

}  // namespace

vxi11_fake::vxi11_fake(uint16_t scpi_port, bool refuse_link, std::chrono::seconds lifetime)
    : scpi_port(scpi_port), refuse_link(refuse_link), end_of_life(std::chrono::steady_clock::now() + lifetime) {
    portmapper = listen_on(111);
    // Port 0 lets the system choose a free port, which port_of then reads back for the
    // portmapper's answer.
    core = listen_on(0);
    core_port = port_of(core);
    server = std::thread([this] { serve(); });
}

vxi11_fake::~vxi11_fake() {
    // The loop sees this within about 20 ms, unless a device_read is still waiting for the
    // instrument.
    stopping = true;
    server.join();
    close(portmapper);
    close(core);
}

void vxi11_fake::serve() {
    std::vector<rpc_connection> connections;
    // Turns one complete call into one reply. The fields have no tags, so even those not used must
    // be read in order to reach the arguments behind them.
    const auto answer = [&](rpc_connection& connection, const std::string& call) {
        xdr_reader in{call};
        const uint32_t xid = in.u32();
        in.u32();  // CALL
        in.u32();  // RPC version 2
        const uint32_t program = in.u32(), version = in.u32(), procedure = in.u32();
        in.u32(), in.opaque();  // credentials
        in.u32(), in.opaque();  // verifier
        xdr_writer out;
        out.u32(xid).u32(1).u32(0).u32(0).u32(0).u32(0);  // REPLY, accepted, no verifier, success
        if (program == portmapper_program && procedure == 3) {
            // A universal address ends in the port's high and low byte: port 45678 gives 178 and
            // 110, hence "127.0.0.1.178.110".
            const std::string address = "127.0.0.1." + std::to_string(core_port >> 8) + "." + std::to_string(core_port & 0xff);
            if (version == 2) out.u32(core_port);
            else out.opaque(address);
        } else if (program == core_program && procedure == create_link) {
            if (refuse_link) {
                // A refusal still carries all four result fields, so the client can decode it and
                // see the error.
                out.u32(device_not_accessible).u32(0).u32(0).u32(0);
            } else {
                connection.instrument = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_port = htons(scpi_port);
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                connect(connection.instrument, reinterpret_cast<sockaddr*>(&address), sizeof address);
                out.u32(0).u32(1).u32(0).u32(1 << 20);
            }
        } else if (program == core_program && procedure == device_write) {
            in.u32(), in.u32(), in.u32(), in.u32();  // link, io timeout, lock timeout, flags
            const std::string data = in.opaque();
            // MSG_NOSIGNAL turns a closed instrument socket into an error return; a SIGPIPE would
            // end the whole test process.
            const ssize_t sent = ::send(connection.instrument, data.data(), data.size(), MSG_NOSIGNAL);
            out.u32(sent < 0 ? io_timeout_error : 0).u32(sent < 0 ? 0 : static_cast<uint32_t>(sent));
        } else if (program == core_program && procedure == device_read) {
            in.u32();
            const uint32_t wanted = in.u32(), timeout_ms = in.u32();
            std::string reply;
            pollfd watched{connection.instrument, POLLIN, 0};
            // Gathers a reply that may come in pieces, until it ends in a newline, reaches the
            // wanted size, the instrument closes, or a wait runs out. Each wait gets the full
            // timeout again. An empty reply is reported as a timeout.
            while (reply.size() < wanted && (reply.empty() || reply.back() != '\n') &&
                   poll(&watched, 1, static_cast<int>(timeout_ms)) > 0) {
                char arrived[4096];
                const ssize_t got = read(connection.instrument, arrived, std::min<std::size_t>(sizeof arrived, wanted - reply.size()));
                if (got <= 0) break;
                reply.append(arrived, static_cast<std::size_t>(got));
            }
            out.u32(reply.empty() ? io_timeout_error : 0).u32(read_ended).opaque(reply);
        } else if (program == core_program && procedure == destroy_link) {
            if (connection.instrument >= 0) close(connection.instrument);
            connection.instrument = -1;
            out.u32(0);
        } else {
            out.u32(0);
        }
        // The top bit marks the last fragment and the other 31 hold the length: a 24-byte header
        // with a 4-byte port gives 0x8000001C.
        const uint32_t mark = htonl(0x80000000u | static_cast<uint32_t>(out.out.size()));
        const std::string record = std::string(reinterpret_cast<const char*>(&mark), 4) + out.out;
        ::send(connection.fd, record.data(), record.size(), MSG_NOSIGNAL);
    };
    while (!stopping && std::chrono::steady_clock::now() < end_of_life) {
        // The listeners come first and the connections follow in order, so watched[i] belongs to
        // connections[i - 2].
        std::vector<pollfd> watched = {{portmapper, POLLIN, 0}, {core, POLLIN, 0}};
        for (const auto& connection : connections) watched.push_back({connection.fd, POLLIN, 0});
        if (poll(watched.data(), watched.size(), 20) <= 0) continue;
        // New connections go to the end, behind those already polled, so the index pairing below
        // still holds; they are first polled on the next turn.
        for (std::size_t i = 0; i < 2; ++i)
            if (watched[i].revents & POLLIN) connections.push_back({accept4(watched[i].fd, nullptr, nullptr, SOCK_CLOEXEC), {}, {}});
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLIN | POLLHUP))) continue;
            rpc_connection& connection = connections[i - 2];
            char arrived[65536];
            const ssize_t got = read(connection.fd, arrived, sizeof arrived);
            if (got <= 0) {
                close(connection.fd);
                if (connection.instrument >= 0) close(connection.instrument);
                // Only marked here and erased after the loop, because erasing now would shift the
                // later connections away from their watched entries.
                connection.fd = -1;
                continue;
            }
            connection.stream.append(arrived, static_cast<std::size_t>(got));
            // One read may bring several fragments or part of one; an incomplete fragment stays in
            // stream until more bytes arrive.
            while (connection.stream.size() >= 4) {
                uint32_t mark;
                std::memcpy(&mark, connection.stream.data(), 4);
                mark = ntohl(mark);
                const std::size_t length = mark & 0x7fffffffu;
                if (connection.stream.size() < 4 + length) break;
                connection.record += connection.stream.substr(4, length);
                connection.stream.erase(0, 4 + length);
                if (mark & 0x80000000u) {
                    answer(connection, connection.record);
                    connection.record.clear();
                }
            }
        }
        std::erase_if(connections, [](const rpc_connection& connection) { return connection.fd < 0; });
    }
    for (const auto& connection : connections) {
        close(connection.fd);
        if (connection.instrument >= 0) close(connection.instrument);
    }
}
