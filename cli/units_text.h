#pragma once
// Frequencies and times written for people: "2 MHz", "7812.5 Hz", "250 us"; and plain
// numbers in the shortest form that reads back the same: "0.1", "1e+308", and read back.
#include <charconv>
#include <string>
#include <string_view>

// Whether the text is one number and nothing else ("3x" is not 3).
template <class number>
bool parse_all_of(std::string_view text, number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

std::string number_text(double value);

std::string hertz_text(double hz);
std::string seconds_text(double seconds);
