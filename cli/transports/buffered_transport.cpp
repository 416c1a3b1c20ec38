/*
 * Cuts replies out of one byte buffer, pending, which receive_some extends by whatever has
 * arrived. Each read first settles the line feed a previous block may have left, then waits until
 * the buffer holds what it needs and takes that from the front. Bytes beyond it stay for the next
 * read. The after_block flag carries the unsettled line feed from one call to the next.
 */
#include "cli/transports/buffered_transport.h"

namespace {

std::string count_text(std::size_t have, std::size_t want, const std::string& what) {
    return std::to_string(have) + " of " + std::to_string(want) + " bytes of " + what + " read";
}

}  // namespace

// The deadline covers the whole count, not each arrival, and on a timeout the bytes received so
// far stay in pending.
void buffered_transport::fill_to(std::size_t count, deadline until, const std::string& what) {
    while (pending.size() < count) {
        const std::string so_far = count_text(pending.size(), count, what);
        if (!receive_some(pending, until.at, so_far))
            throw transport_error(transport_failure::timed_out,
                                  name() + ": timed out after " + seconds_text(until.timeout) + " with " + so_far);
    }
}

// Returns fewer bytes when fewer are buffered, so callers fill the buffer first.
std::string buffered_transport::take(std::size_t count) {
    std::string taken = pending.substr(0, count);
    pending.erase(0, count);
    return taken;
}

void buffered_transport::drop_block_terminator(steady_time until) {
    if (!after_block) return;
    // When nothing arrives the flag stays set, so a line feed that comes late is still dropped by
    // a later read.
    if (pending.empty() && !receive_some(pending, until, "the end of a block")) return;
    // Any other first byte belongs to the next reply and is kept.
    if (pending[0] == '\n') pending.erase(0, 1);
    after_block = false;
}

std::string buffered_transport::read_line(deadline until) {
    drop_block_terminator(until.at);
    std::size_t searched = 0;
    for (;;) {
        if (const auto end = pending.find('\n', searched); end != std::string::npos) {
            std::string line = take(end + 1);
            line.pop_back();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        // Bytes already searched hold no line feed, so the next round looks only at new ones.
        searched = pending.size();
        const std::string so_far = pending.empty() ? "no reply"
                                                   : "a reply cut short after " + std::to_string(pending.size()) + " bytes";
        if (!receive_some(pending, until.at, so_far))
            throw transport_error(transport_failure::timed_out,
                                  name() + ": timed out after " + seconds_text(until.timeout) + " waiting for a reply (" +
                                      so_far + ")");
    }
}

std::string buffered_transport::read_block(deadline until) {
    drop_block_terminator(until.at);
    fill_to(2, until, "the block's header");
    // The digit after '#' must be 1 to 9, so the indefinite-length form '#0' is refused here.
    if (pending[0] != '#' || pending[1] < '1' || pending[1] > '9')
        throw transport_error(transport_failure::bad_reply,
                              name() + ": expected an IEEE 488.2 block '#<digits><length>', got '" + pending.substr(0, 2) + "'");
    const std::size_t digits = static_cast<std::size_t>(pending[1] - '0');
    // In "#15hello" one digit follows, giving length 5 and a header of 3 bytes.
    fill_to(2 + digits, until, "the block's header");
    std::size_t length = 0;
    for (std::size_t i = 2; i < 2 + digits; ++i) {
        if (pending[i] < '0' || pending[i] > '9')
            throw transport_error(transport_failure::bad_reply,
                                  name() + ": the block's length '" + pending.substr(2, digits) + "' is not a number");
        length = length * 10 + static_cast<std::size_t>(pending[i] - '0');
    }
    // The header goes first so that fill_to counts, and reports, only the block's own bytes.
    take(2 + digits);
    fill_to(length, until, "the block");
    after_block = true;
    return take(length);
}

std::string buffered_transport::read_pending(std::chrono::milliseconds quiet) {
    // Bounded, for a peer that never stops talking.
    constexpr std::size_t longest_greeting = 65536;
    drop_block_terminator(std::chrono::steady_clock::now() + quiet);
    // The quiet time starts afresh after each arrival, so reading ends at the first pause that
    // long. The limit is tested between arrivals, so the result can run past it.
    while (pending.size() < longest_greeting &&
           receive_some(pending, std::chrono::steady_clock::now() + quiet, "a greeting")) {
    }
    return take(pending.size());
}
