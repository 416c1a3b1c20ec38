/*
 * Turns a table's raw bytes into UTF-8 and judges beforehand whether bytes can be text.
 * text_as_utf8 picks its path from the leading bytes: unmarked or UTF-8 input comes back as a view
 * of the caller's bytes, without a copy, while marked UTF-16 is rebuilt in the caller's `decoded`.
 * The returned view therefore holds only while the buffer behind it lives unchanged.
 */
#include "cli/inputs/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "cli/tool_error.h"

namespace {

// The branch sets the number of bytes, each after the first carrying six bits: 0x20AC gives E2 82
// AC.
void append_utf8(std::uint32_t code, std::string& out) {
    auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | code >> 6), put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | code >> 12), put(0x80 | (code >> 6 & 0x3F)), put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | code >> 18), put(0x80 | (code >> 12 & 0x3F)), put(0x80 | (code >> 6 & 0x3F)),
            put(0x80 | (code & 0x3F));
    }
}

// A surrogate without its partner, or an odd byte at the end, becomes U+FFFD: it can only be
// in a cell that is not a number, which the table reader then names.
std::string utf8_from_utf16(std::span<const unsigned char> bytes, bool big_endian) {
    constexpr std::uint32_t replacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size() / 2);
    // Reads bytes i and i + 1, so both must be inside the span.
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return big_endian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t code = unit(i);
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size()) {
            if (const std::uint32_t low = unit(i + 2); low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                append_utf8(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), out);
                // Passes the low half; `continue` still runs the loop's own step, four bytes in
                // all.
                i += 2;
                continue;
            }
        }
        append_utf8(code >= 0xD800 && code < 0xE000 ? replacement : code, out);
    }
    if (i < bytes.size()) append_utf8(replacement, out);
    return out;
}

}  // namespace

std::string_view text_as_utf8(std::span<const unsigned char> bytes, const std::string& source, std::string& decoded) {
    auto starts_with = [&bytes](std::initializer_list<unsigned char> mark) {
        return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    if (starts_with({0xEF, 0xBB, 0xBF})) bytes = bytes.subspan(3);
    else if (starts_with({0xFF, 0xFE}) || starts_with({0xFE, 0xFF})) {
        decoded = utf8_from_utf16(bytes.subspan(2), bytes[0] == 0xFE);
        return decoded;
    } else if (bytes.size() >= 2 && (bytes[0] == 0 || bytes[1] == 0)) {
        throw bad_input(source + ": holds zero bytes, as UTF-16 text without a byte-order mark does: save it as "
                                 "UTF-8 or with a byte-order mark");
    }
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool could_be_text(std::span<const unsigned char> bytes) {
    const auto start = bytes.first(std::min<std::size_t>(bytes.size(), 4096));
    if (start.size() >= 2 && ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF)))
        return true;
    // Without a mark: the zero bytes all on one side of each pair, printable text on the other.
    const std::size_t pairs = std::min<std::size_t>(start.size() / 2, 32);
    // Side 0 is big-endian order, side 1 little-endian: "1," as 31 00 2C 00 matches side 1. The
    // first 32 pairs at most are checked, and a single pair is enough.
    const auto utf16_with_zeros_at = [&](std::size_t side) {
        for (std::size_t i = 0; i < pairs; ++i) {
            const unsigned char zero = start[2 * i + side], text = start[2 * i + 1 - side];
            if (zero != 0 || text == 0 || (text < 0x20 && text != '\t' && text != '\n' && text != '\r')) return false;
        }
        return pairs > 0;
    };
    if (utf16_with_zeros_at(0) || utf16_with_zeros_at(1)) return true;
    // Empty input has no zero byte and so counts as text.
    return std::find(start.begin(), start.end(), 0) == start.end();
}
