/*
 * Converts text between UTF-8 and code page 437 through one table, searched by character in one
 * direction and indexed by code - 128 in the other. Both readers of UTF-8 share next_character as
 * their decoder: cp437_from_utf8 counts its -1 results as missing and carries on, while is_utf8
 * stops at the first.
 */
#include "platform/code_page_437.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The characters of codes 128-255.
constexpr std::array<char32_t, 128> upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code of `c`, or -1 where the code page lacks it.
int cp437_code(char32_t c) {
    // Codes below 128, control codes included, stand for themselves, so only the rest need the
    // table.
    if (c < 128) return static_cast<int>(c);
    const auto* found = std::find(upper_half.begin(), upper_half.end(), c);
    // The position in the table is the code less 128: U+00E9 is at index 2 and gives 130.
    return found == upper_half.end() ? -1 : 128 + static_cast<int>(found - upper_half.begin());
}

// Reads one character at `p`, moving `p` past it; a byte that does not start a well-formed
// sequence reads as -1 and is passed over alone.
long next_character(const unsigned char*& p, const unsigned char* end) {
    // Read without a check, so the caller must make sure that `p` has not reached `end`.
    const unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t c = 0, least = 0;
    // The high bits of the lead byte tell how many bytes follow, and `least` is the smallest value
    // that length may spell. For C3 A9, `more` is 1 and `c` starts as 3; the loop then makes 3 <<
    // 6 | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) more = 1, c = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) more = 2, c = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) more = 3, c = lead & 0x07, least = 0x10000;
    else return -1;
    for (int i = 0; i < more; ++i) {
        // The byte that breaks a sequence is not consumed, so the next call starts at it: C3 41
        // gives -1, then 'A'.
        if (p == end || (*p & 0xC0) != 0x80) return -1;
        c = c << 6 | (*p++ & 0x3F);
    }
    // Overlong forms spell a character in more bytes than it takes, and are not UTF-8.
    return c < least || c > 0x10FFFF ? -1 : static_cast<long>(c);
}

// Three bytes are the longest form written. That is enough for the table, whose highest character
// is U+25A0, but not for one above U+FFFF.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

cp437_text cp437_from_utf8(std::string_view utf8, char stand_in) {
    cp437_text text;
    const auto* end = reinterpret_cast<const unsigned char*>(utf8.data() + utf8.size());
    for (const auto* p = reinterpret_cast<const unsigned char*>(utf8.data()); p != end;) {
        const long c = next_character(p, end);
        const int code = c < 0 ? -1 : cp437_code(static_cast<char32_t>(c));
        if (code >= 0) {
            text.codes += static_cast<char>(code);
        } else {
            ++text.missing;
            if (stand_in) text.codes += stand_in;
        }
    }
    return text;
}

bool is_utf8(std::string_view text) {
    const auto* end = reinterpret_cast<const unsigned char*>(text.data() + text.size());
    for (const auto* p = reinterpret_cast<const unsigned char*>(text.data()); p != end;)
        if (next_character(p, end) < 0) return false;
    return true;
}

std::string utf8_from_cp437(std::string_view codes) {
    std::string utf8;
    // The unsigned type matters: as a negative char, a code from 128 up would pass the test for <
    // 128 and miss the table.
    for (const unsigned char code : codes) append_utf8(utf8, code < 128 ? char32_t{code} : upper_half[code - 128]);
    return utf8;
}
