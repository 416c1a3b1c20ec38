#pragma once
// The reading side that every byte-stream transport shares: lines, counted bytes and IEEE 488.2
// blocks cut from a buffer that a subclass fills, one arrival at a time.
#include <string>

#include "cli/transports/transport.h"

class buffered_transport : public transport {
public:
    explicit buffered_transport(std::string url) : url(std::move(url)) {}

    std::string read_line(deadline until) override;
    std::string read_block(deadline until) override;
    std::string read_pending(std::chrono::milliseconds quiet) override;
    const std::string& name() const override { return url; }

protected:
    // Appends what has arrived to `into`, waiting until `until` at most: false when nothing came
    // by then. The end of the connection is a transport_error (closed) naming `what_was_read`.
    virtual bool receive_some(std::string& into, steady_time until, const std::string& what_was_read) = 0;

private:
    // Reads until the buffer holds `count` bytes; `what` names them for the messages.
    void fill_to(std::size_t count, deadline until, const std::string& what);
    std::string take(std::size_t count);
    // Drops the line feed that ends a block reply, once the next read has its first byte: an
    // instrument that sends none must not make a read wait for it.
    void drop_block_terminator(steady_time until);

    std::string url;
    std::string pending;
    bool after_block = false;
};
