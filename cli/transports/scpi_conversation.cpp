/*
 * Builds SCPI messages, sends them through a transport and parses the replies. Queries go through
 * send_command() and then one read_line(), so each reply must be consumed before the next query or
 * the answers fall out of step. The parsers take plain text and need no wire; a reply they cannot
 * accept goes to bad_reply(), which throws with the question and the reply in the message.
 */
#include "cli/transports/scpi_conversation.h"

#include <charconv>

namespace {

// Returns a view into `text`, so the caller must copy it before that text goes away. Text of
// nothing but white space gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

[[noreturn]] void bad_reply(std::string_view asked, std::string_view reply, const std::string& why) {
    throw transport_error(transport_failure::bad_reply,
                          "the reply to " + std::string(asked) + " '" + std::string(reply) + "' " + why);
}

}  // namespace

void send_command(transport& wire, std::string_view command, deadline until) {
    wire.write(std::string(command) + "\n", until);
}

std::string query(transport& wire, std::string_view command, deadline until) {
    send_command(wire, command, until);
    // The view from trimmed() points into the temporary line, so it is copied within the same
    // expression.
    return std::string(trimmed(wire.read_line(until)));
}

// The digit after '#' counts the digits of the length: 1234 gives "#41234", and 0 gives "#10".
std::string block_header(std::size_t length) {
    const std::string digits = std::to_string(length);
    return "#" + std::to_string(digits.size()) + digits;
}

void send_block_command(transport& wire, std::string_view command, std::string_view data, deadline until) {
    std::string message;
    // 12 covers '#', the count digit, nine length digits and the line feed.
    message.reserve(command.size() + 12 + data.size());
    message.append(command).append(block_header(data.size())).append(data).push_back('\n');
    wire.write(message, until);
}

instrument_identity parse_identity(std::string_view reply) {
    std::vector<std::string> fields;
    std::string_view rest = reply;
    // Stops after three commas so that the rest, commas included, becomes the fourth field:
    // "A,B,C,1.0,x" gives firmware "1.0,x".
    while (fields.size() < 3) {
        const auto comma = rest.find(',');
        if (comma == std::string_view::npos) break;
        fields.emplace_back(trimmed(rest.substr(0, comma)));
        rest.remove_prefix(comma + 1);
    }
    fields.emplace_back(trimmed(rest));
    if (fields.size() < 2 || fields[0].empty() || fields[1].empty())
        bad_reply("*IDN?", reply, "is not 'maker,model,serial,firmware'");
    // Missing serial and firmware become empty strings, so "A,B" is accepted.
    fields.resize(4);
    return {fields[0], fields[1], fields[2], fields[3]};
}

instrument_identity query_identity(transport& wire, deadline until) { return parse_identity(query(wire, "*IDN?", until)); }

instrument_error parse_instrument_error(std::string_view reply) {
    const std::string_view line = trimmed(reply);
    const auto comma = line.find(',');
    std::string_view number = trimmed(line.substr(0, comma));
    // from_chars takes a leading '-' but not a '+', so "+0" needs its sign removed.
    if (number.starts_with('+')) number.remove_prefix(1);
    int code = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), code);
    // The whole field must be the number: "12x" stops early at 'x' and is rejected.
    if (error != std::errc() || end != number.data() + number.size() || number.empty())
        bad_reply("SYST:ERR?", reply, "does not begin with an error number");
    std::string_view text = comma == std::string_view::npos ? std::string_view{} : trimmed(line.substr(comma + 1));
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return {code, std::string(text)};
}

// All the queries share one deadline, so `until` must allow for draining the whole queue. If a
// read fails, the exception discards the errors gathered so far.
std::vector<instrument_error> read_error_queue(transport& wire, deadline until) {
    // Real queues hold a few dozen entries at most; one that never empties is a fault of its own.
    constexpr int most_reads = 100;
    std::vector<instrument_error> errors;
    for (int read = 0; read < most_reads; ++read) {
        instrument_error next = parse_instrument_error(query(wire, "SYST:ERR?", until));
        if (next.code == 0) return errors;
        errors.push_back(std::move(next));
    }
    throw transport_error(transport_failure::bad_reply, wire.name() + ": the error queue did not empty after " +
                                                            std::to_string(most_reads) + " reads of SYST:ERR?");
}
