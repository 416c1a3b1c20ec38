/*
 * Plays a SCPI instrument from a table of patterns. on_bytes() collects input in `buffer` and cuts
 * off complete messages, run_message() splits these into commands with full headers, and
 * run_command() looks each one up, records it and returns its reply. The replies of one message
 * leave together through send_reply(). Raw-data commands take another way: their end is a pause,
 * so on_idle() stores them. The public calls lock `state`, while the on_ handlers take no lock
 * themselves.
 */
#include "tests/support/scpi_fake.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Keeps empty parts and returns at least one: "A::B" gives "A", "" and "B", and empty text gives
// one empty part.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t to; (to = text.find(at, from)) != std::string::npos; from = to + 1) parts.push_back(text.substr(from, to - from));
    parts.push_back(text.substr(from));
    return parts;
}

// One node of a pattern: "SOURce1" → short "SOUR", long "SOURCE", suffix "1".
struct pattern_node {
    std::string short_form, long_form, suffix;
    bool optional = false;
};

std::vector<pattern_node> pattern_nodes(std::string pattern) {
    std::vector<pattern_node> nodes;
    bool optional = false;
    std::string node;
    // Ends the node collected so far. An empty node is skipped, so the "[:" in "ERRor[:NEXT]" adds
    // nothing between its two names.
    const auto finish = [&] {
        if (node.empty()) return;
        pattern_node parsed;
        parsed.optional = optional;
        std::size_t letters = node.find_first_of("0123456789");
        // Common commands such as "*IDN" stay whole: they have no suffix, and their short form
        // equals the long one.
        if (letters == std::string::npos || node[0] == '*') letters = node.size();
        for (std::size_t i = 0; i < letters; ++i)
            if (std::isupper(static_cast<unsigned char>(node[i])) || node[0] == '*') parsed.short_form += node[i];
        parsed.long_form = upper(node.substr(0, letters));
        parsed.suffix = node.substr(letters);
        nodes.push_back(parsed);
        node.clear();
    };
    for (char c : pattern) {
        if (c == '[' || c == ']' || c == ':') {
            finish();
            // Set after finish(), so that the node before a bracket keeps the old state: in
            // "ERRor[:NEXT]", ERRor is required and NEXT optional.
            if (c != ':') optional = c == '[';
        } else {
            node += c;
        }
    }
    finish();
    return nodes;
}

// Accepts just the short or the long form: for "SOURce1", "sour" and "SOURCE1" match, while
// "SOURC" and "SOUR2" do not.
bool node_matches(const pattern_node& pattern, const std::string& received) {
    std::size_t letters = received.find_first_of("0123456789");
    if (letters == std::string::npos || received[0] == '*') letters = received.size();
    const std::string name = upper(received.substr(0, letters));
    const std::string suffix = received.substr(letters);
    const auto or_one = [](const std::string& s) { return s.empty() ? std::string("1") : s; };
    return (name == pattern.short_form || name == pattern.long_form) && or_one(suffix) == or_one(pattern.suffix);
}

// Tries to leave an optional node out first and, if the rest then fails, to match it. Both lists
// must be used up together, so a header with surplus nodes does not match.
bool nodes_match(const std::vector<pattern_node>& pattern, std::size_t p, const std::vector<std::string>& received,
                 std::size_t r) {
    if (p == pattern.size()) return r == received.size();
    if (pattern[p].optional && nodes_match(pattern, p + 1, received, r)) return true;
    return r < received.size() && node_matches(pattern[p], received[r]) && nodes_match(pattern, p + 1, received, r + 1);
}

bool header_matches(std::string pattern, std::string header) {
    // A query and a command never match each other, so "FREQ?" needs a pattern that ends in '?' as
    // well.
    const bool pattern_asks = pattern.ends_with('?'), header_asks = header.ends_with('?');
    if (pattern_asks != header_asks) return false;
    if (pattern_asks) pattern.pop_back(), header.pop_back();
    if (header.starts_with(':')) header.erase(0, 1);
    return nodes_match(pattern_nodes(pattern), 0, split(header, ':'), 0);
}

const std::string& pattern_of(const std::string& pattern) { return pattern; }
const std::string& pattern_of(const std::pair<const std::string, std::string>& entry) { return entry.first; }

// Returns the pattern as the definition spells it, not the received header, so callers can use it
// as a map key. The first match in the container's order wins.
template <typename patterns_type>
std::optional<std::string> matching(const patterns_type& patterns, const std::string& header) {
    for (const auto& entry : patterns)
        if (header_matches(pattern_of(entry), header)) return pattern_of(entry);
    return std::nullopt;
}

struct block_position {
    std::size_t data_start, length;
};

// Where the message that starts the buffer ends (after its line feed), skipping quoted strings
// and blocks; npos while it is incomplete. `open_block` is its last block so far, complete or
// not, so that a hang-up inside a block happens however the block's bytes arrive.
std::size_t message_end(const std::string& buffer, std::optional<block_position>& open_block) {
    open_block.reset();
    char quote = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const char c = buffer[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#' && i + 1 < buffer.size() && buffer[i + 1] >= '1' && buffer[i + 1] <= '9') {
            const std::size_t digits = static_cast<std::size_t>(buffer[i + 1] - '0');
            // The length digits themselves have not all arrived, so the block's size is still
            // unknown.
            if (i + 2 + digits > buffer.size()) return std::string::npos;
            const std::size_t length = std::stoul(buffer.substr(i + 2, digits));
            open_block = block_position{i + 2 + digits, length};
            if (open_block->data_start + length > buffer.size()) return std::string::npos;
            // Jumps to the block's last byte, and the loop's ++i steps past it. In "#15hello" at i
            // = 0, digits is 1 and length 5, so i becomes 7 and the scan goes on at 8.
            i += 1 + digits + length;
        } else if (c == '\n') {
            return i + 1;
        }
    }
    return std::string::npos;
}

}  // namespace

scpi_fake::scpi_fake(scpi_fake_definition definition, fake_endpoint where)
    : fake_server(where), definition(std::move(definition)) {
    // Filled before start(), so the first client finds the initial values. The parameter of the
    // same name has been moved from, hence `this->`.
    current_settings = this->definition.settings;
    start();
}

// Stops the server while this class's members and overrides still exist; in the base destructor
// they would be gone.
scpi_fake::~scpi_fake() { stop(); }

// Messages are still taken out of the buffer but not run, so they are neither recorded nor change
// a setting.
void scpi_fake::go_silent() {
    std::lock_guard<std::mutex> held(state);
    silent = true;
}

void scpi_fake::close_mid_block(std::size_t after_bytes) {
    std::lock_guard<std::mutex> held(state);
    cut_block_after = after_bytes;
}

void scpi_fake::push_error(int code, const std::string& text) {
    std::lock_guard<std::mutex> held(state);
    error_queue.emplace_back(code, text);
}

// Returns a copy made under the lock, so the test can read it while the server goes on.
std::vector<std::string> scpi_fake::received() {
    std::lock_guard<std::mutex> held(state);
    return commands_received;
}

std::vector<stored_block> scpi_fake::blocks() {
    std::lock_guard<std::mutex> held(state);
    return blocks_stored;
}

// Takes the pattern exactly as the definition spells it; any other spelling, a short form
// included, makes at() throw.
std::string scpi_fake::setting(const std::string& pattern) {
    std::lock_guard<std::mutex> held(state);
    return current_settings.at(pattern);
}

void scpi_fake::on_connect() {
    if (!definition.greeting.empty()) send_to_client(definition.greeting);
}

std::optional<std::pair<std::string, std::size_t>> scpi_fake::open_raw_message() const {
    // Without a space before the first line feed there are no arguments, and so no raw data.
    const std::size_t line_end = buffer.find('\n'), space = buffer.find(' ');
    if (space == std::string::npos || space > line_end) return std::nullopt;
    // Upper-casing keeps the length, so a position in `head` is valid in `buffer` too. For
    // "C1:WVDT WVNM,a,WAVEDATA," the marker is at 15 and the data starts at 15 + 9 = 24.
    const std::string head = upper(buffer.substr(0, std::min(line_end, std::size_t{4096})));
    for (const auto& [pattern, marker] : definition.raw_data_commands) {
        if (!header_matches(pattern, buffer.substr(0, space))) continue;
        if (const auto at = head.find(upper(marker)); at != std::string::npos) return std::pair(pattern, at + marker.size());
    }
    return std::nullopt;
}

void scpi_fake::on_idle() {
    const auto raw = buffer.empty() ? std::nullopt : open_raw_message();
    // Each arrival restarts the 100 ms, so data that comes in several pieces stays one block.
    if (!raw || std::chrono::steady_clock::now() - last_arrival < std::chrono::milliseconds(100)) return;
    const std::size_t space = buffer.find(' ');
    const std::string arguments = buffer.substr(space + 1, raw->second - space - 1);
    if (!silent) {
        commands_received.push_back(buffer.substr(0, raw->second) + "<" + std::to_string(buffer.size() - raw->second) + " bytes>");
        blocks_stored.push_back({raw->first, arguments, buffer.substr(raw->second)});
    }
    buffer.clear();
}

void scpi_fake::on_bytes(std::string_view arrived) {
    buffer.append(arrived);
    last_arrival = std::chrono::steady_clock::now();
    for (;;) {
        // Comes before the search for a line feed, since raw data may hold that byte, or quotes
        // and '#', anywhere.
        if (open_raw_message()) return;  // its end is a pause: on_idle takes it
        std::optional<block_position> open_block;
        const std::size_t end = message_end(buffer, open_block);
        // Checked before the test for an incomplete message, as the block is usually still open
        // here. The default npos is never reached, so normally nothing is cut.
        if (open_block && buffer.size() - open_block->data_start >= cut_block_after) {
            buffer.clear();
            hang_up();
            return;
        }
        if (end == std::string::npos) return;
        const std::string message = buffer.substr(0, end - 1);
        buffer.erase(0, end);
        if (!silent) run_message(message);
    }
}

void scpi_fake::run_message(const std::string& message) {
    // Split at ';' outside strings and blocks, each command relative to the previous one's path.
    std::vector<std::string> units;
    // Blocks are copied whole, so a ';' or a quote inside their data splits nothing.
    std::string unit;
    char quote = 0;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (!quote && c == '#' && i + 1 < message.size() && message[i + 1] >= '1' && message[i + 1] <= '9') {
            const std::size_t digits = static_cast<std::size_t>(message[i + 1] - '0');
            const std::size_t length = std::stoul(message.substr(i + 2, digits));
            unit += message.substr(i, 2 + digits + length);
            i += 1 + digits + length;
            continue;
        }
        // Inside a string just the same quote character ends it; outside, either kind opens one.
        if (quote ? c == quote : (c == '"' || c == '\'')) quote = quote ? 0 : c;
        if (c == ';' && !quote) {
            units.push_back(unit);
            unit.clear();
        } else {
            unit += c;
        }
    }
    units.push_back(unit);
    std::string path, replies;
    bool any_answer = false;
    for (std::string& command : units) {
        const auto first = command.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        command.erase(0, first);
        const auto space = command.find_first_of(" \t");
        std::string header = command.substr(0, space);
        std::string arguments = space == std::string::npos ? "" : command.substr(space + 1);
        while (!arguments.empty() && (arguments.back() == '\r' || arguments.back() == ' ')) arguments.pop_back();
        if (header[0] != ':' && header[0] != '*') header = path + header;
        // Keeps everything up to the last colon: after "SOUR1:FREQ 5;VOLT 2" the second header
        // becomes "SOUR1:VOLT". Without a colon, npos + 1 is 0 and the path is empty. Common
        // commands leave it unchanged.
        if (header[0] != '*') path = header.substr(0, header.rfind(':') + 1);
        bool answered = false;
        const std::string reply = run_command(header, arguments, answered);
        if (answered) {
            // `any_answer` rather than the text decides about the separator, since a reply may be
            // empty.
            replies += (any_answer ? ";" : "") + reply;
            any_answer = true;
        }
    }
    if (any_answer) send_reply(replies);
}

// The order of the lookups decides when several patterns fit: error queue, fixed replies,
// settings, blocks, then commands that are just recorded.
std::string scpi_fake::run_command(const std::string& header, const std::string& arguments, bool& answered) {
    const auto hash = arguments.find('#');
    std::string shown = header + (arguments.empty() ? "" : " " + arguments);
    if (hash != std::string::npos && hash + 1 < arguments.size() && std::isdigit(static_cast<unsigned char>(arguments[hash + 1]))) {
        const std::size_t digits = static_cast<std::size_t>(arguments[hash + 1] - '0');
        // Shows the length in place of the data: "NAME,#15hello" is recorded as "NAME,#5".
        shown = header + " " + arguments.substr(0, hash) + "#" + arguments.substr(hash + 2, digits);
    }
    commands_received.push_back(shown);
    answered = header.ends_with('?');
    if (header_matches("SYSTem:ERRor[:NEXT]?", header)) {
        if (error_queue.empty()) return "+0,\"No error\"";
        // A copy, because pop_front() destroys the entry before the text is used.
        const auto [code, text] = error_queue.front();
        error_queue.pop_front();
        return std::to_string(code) + ",\"" + text + "\"";
    }
    if (header_matches("*CLS", header)) {
        error_queue.clear();
        return {};
    }
    if (const auto pattern = matching(definition.replies, header)) return definition.replies.at(*pattern);
    std::string setting_header = header;
    if (answered) setting_header.pop_back();
    if (const auto pattern = matching(current_settings, setting_header)) {
        if (answered) return current_settings[*pattern];
        current_settings[*pattern] = arguments;
        return {};
    }
    // A block command that arrives without a block falls through to the checks below.
    if (const auto pattern = matching(definition.block_commands, header); pattern && hash != std::string::npos) {
        const std::size_t digits = static_cast<std::size_t>(arguments[hash + 1] - '0');
        blocks_stored.push_back({*pattern, arguments.substr(0, hash), arguments.substr(hash + 2 + digits)});
        return {};
    }
    if (matching(definition.commands, header)) return {};
    error_queue.emplace_back(-113, "Undefined header");
    // An unknown query gets no reply at all; the client learns of it from the error queue.
    answered = false;
    return {};
}

void scpi_fake::send_reply(const std::string& reply) {
    if (reply.starts_with('#') && reply.size() > 2) {
        const std::size_t digits = static_cast<std::size_t>(reply[1] - '0');
        // Cuts when data would be left over: with a limit of 2, "#15hello" goes out as "#15he"
        // without a line feed, since 2 + 1 + 2 < 8.
        if (cut_block_after != std::string::npos && 2 + digits + cut_block_after < reply.size()) {
            send_to_client(reply.substr(0, 2 + digits + cut_block_after));
            hang_up();
            return;
        }
    }
    send_to_client(reply + "\n");
}
