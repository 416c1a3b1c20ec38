/*
 * Renders raw bytes as one printable line. conversation_text walks from the front and at each
 * position tries a complete block first, then binary, then plain text. The order matters because a
 * block's payload may itself be unprintable, and must not end the walk. "DATA #15hello" becomes
 * "DATA #5 <5 bytes: 68 65 6c 6c 6f>".
 */
#include "cli/transports/conversation_text.h"

#include <cstdio>

namespace {

constexpr std::size_t codes_shown = 8;

// Bytes from 0x80 up fail whether char is signed (below ' ') or unsigned (above '~').
bool is_text(char c) { return (c >= ' ' && c <= '~') || c == '\r' || c == '\n' || c == '\t'; }

std::string binary_text(std::string_view bytes) {
    std::string text = "<" + std::to_string(bytes.size()) + " bytes";
    for (std::size_t i = 0; i < bytes.size() && i < codes_shown; ++i) {
        // Room for a space, two hex digits and the terminator; the unsigned cast below keeps the
        // value to two digits.
        char code[4];
        std::snprintf(code, sizeof code, " %02x", static_cast<unsigned char>(bytes[i]));
        text += i == 0 ? ":" : "";
        text += code;
    }
    return text + (bytes.size() > codes_shown ? " ...>" : ">");
}

// The length of the block whose header starts at `at`, or npos when none fits there.
std::size_t block_length(std::string_view bytes, std::size_t at, std::size_t& header) {
    // The size is tested before either byte is read.
    if (at + 1 >= bytes.size() || bytes[at] != '#' || bytes[at + 1] < '1' || bytes[at + 1] > '9') return std::string_view::npos;
    const std::size_t digits = static_cast<std::size_t>(bytes[at + 1] - '0');
    if (at + 2 + digits > bytes.size()) return std::string_view::npos;
    std::size_t length = 0;
    for (std::size_t i = at + 2; i < at + 2 + digits; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return std::string_view::npos;
        length = length * 10 + static_cast<std::size_t>(bytes[i] - '0');
    }
    header = 2 + digits;
    // A block whose payload is cut short does not count, so its '#' is then shown as ordinary
    // text.
    return at + header + length <= bytes.size() ? length : std::string_view::npos;
}

}  // namespace

std::string block_text(std::string_view block) { return "#" + std::to_string(block.size()) + " " + binary_text(block); }

std::string conversation_text(std::string_view bytes) {
    // One final line feed is left out; those before it appear as \n.
    if (bytes.ends_with('\n')) bytes.remove_suffix(1);
    std::string text;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t header = 0;
        if (const std::size_t length = block_length(bytes, at, header); length != std::string_view::npos) {
            text += block_text(bytes.substr(at + header, length));
            at += header + length;
        } else if (!is_text(bytes[at])) {
            // Everything from here to the end goes into one summary, even if text follows.
            text += binary_text(bytes.substr(at));
            break;
        } else if (bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == '\t') {
            text += bytes[at] == '\n' ? "\\n" : bytes[at] == '\r' ? "\\r" : "\\t";
            ++at;
        } else {
            text += bytes[at++];
        }
    }
    return text;
}
