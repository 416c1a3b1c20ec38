#pragma once
// The PC's character set, code page 437, against UTF-8. The editor's 8 x 8 font draws it and a
// WFM header is written in it; the desktop and the command line speak UTF-8. Depends on
// nothing, so that the window host and pulsora-wfm share this one table.
#include <cstddef>
#include <string>
#include <string_view>

struct cp437_text {
    std::string codes;
    std::size_t missing = 0;  // characters the code page lacks, and bytes that are not UTF-8
};

// The code of each character of `utf8`. One the code page lacks, or a byte that does not
// start well-formed UTF-8, becomes `stand_in`, or is left out when `stand_in` is 0.
cp437_text cp437_from_utf8(std::string_view utf8, char stand_in);
// Whether `text` is well-formed UTF-8 throughout.
bool is_utf8(std::string_view text);
// Every code as its character, codes below 128 as themselves.
std::string utf8_from_cp437(std::string_view codes);
