#pragma once
// The PC's character set, which the 8 x 8 font draws, against the UTF-8 text of the desktop:
// typed text comes in as UTF-8, and a file name goes out in the window's title.
#include <string>

// The code of each character of `utf8` that the code page has; the others, and bytes that
// are not UTF-8, are left out.
std::string cp437_from_utf8(const char* utf8);
// Every code as its character, codes below 128 as themselves.
std::string utf8_from_cp437(const char* codes);
