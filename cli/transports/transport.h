#pragma once
// The one interface between an instrument family and the wire: write bytes, read a line, read
// a given number of bytes or an IEEE 488.2 definite-length block, each before a deadline, and
// close. A family never knows whether it talks over a socket, VXI-11, USBTMC or a tty.
#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

using steady_time = std::chrono::steady_clock::time_point;

// When a call must have finished, and the timeout it came from, for the message that says so.
struct deadline {
    steady_time at;
    std::chrono::milliseconds timeout;

    static deadline after(std::chrono::milliseconds timeout) {
        return {std::chrono::steady_clock::now() + timeout, timeout};
    }
    std::chrono::milliseconds remaining() const;
    bool passed() const { return std::chrono::steady_clock::now() >= at; }
};

// A --timeout given in seconds, to the millisecond.
inline std::chrono::milliseconds timeout_of_seconds(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// "2 s", "0.5 s": a timeout as the messages give it.
std::string seconds_text(std::chrono::milliseconds timeout);

// Why a conversation failed; the message says it in words, with how far the transfer got.
enum class transport_failure {
    refused,        // nothing listens there, or the instrument refused the link
    unresolved,     // the host name does not resolve
    timed_out,      // no progress before the deadline
    closed,         // the other end closed the connection mid-transfer
    device,         // the device or port could not be opened or configured, or an I/O error
    bad_reply,      // the instrument's answer is not what the protocol allows
    no_instrument,  // a dry run has nobody to answer a query
};

class transport_error : public std::runtime_error {
public:
    transport_error(transport_failure what, const std::string& message) : std::runtime_error(message), failure(what) {}
    transport_failure failure;
};

class transport {
public:
    virtual ~transport() = default;

    // All of `bytes`, or a transport_error that says how many were sent.
    virtual void write(std::string_view bytes, deadline until) = 0;
    // Up to and without the line feed; a carriage return before it is dropped too.
    virtual std::string read_line(deadline until) = 0;
    // `#<d><length><bytes>`: the bytes of the block, without its header.
    virtual std::string read_block(deadline until) = 0;
    // Whatever arrives until nothing has come for `quiet` (a greeting banner, say).
    virtual std::string read_pending(std::chrono::milliseconds quiet) = 0;
    virtual void close() = 0;
    // The URL it was opened with, for messages.
    virtual const std::string& name() const = 0;
};
