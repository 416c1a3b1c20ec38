#pragma once
// The SCPI conversation over any transport: commands and queries end with a line feed, binary
// data travels as an IEEE 488.2 definite-length block, and the instrument's error queue is read
// until it says code 0.
#include <string>
#include <string_view>
#include <vector>

#include "cli/transports/transport.h"

struct instrument_identity {
    std::string maker, model, serial, firmware;  // as *IDN? gives them, without surrounding spaces
};

struct instrument_error {
    int code;
    std::string text;  // without its quotes
};

void send_command(transport& wire, std::string_view command, deadline until);
// The reply line, without trailing white space.
std::string query(transport& wire, std::string_view command, deadline until);
// `#<d><length>`, the header of a block of `length` bytes.
std::string block_header(std::size_t length);
// Sends `command` + block header + `data` + line feed in one write.
void send_block_command(transport& wire, std::string_view command, std::string_view data, deadline until);

// "maker,model,serial,firmware"; a reply with fewer than two fields is a transport_error
// (bad_reply). Tektronix's firmware field holds spaces, not commas: it stays whole.
instrument_identity parse_identity(std::string_view reply);
instrument_identity query_identity(transport& wire, deadline until);

// `<code>,"<text>"` (also `+0,"No error"` and an unquoted text).
instrument_error parse_instrument_error(std::string_view reply);
// SYST:ERR? until code 0, whatever its text: the errors before it, oldest first. No answer is a
// timeout (transport_error), never an empty queue; a queue that does not empty within 100
// reads is a bad_reply.
std::vector<instrument_error> read_error_queue(transport& wire, deadline until);
