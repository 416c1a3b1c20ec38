#pragma once
// What the text native files (Keysight .arb, Siglent CSV) share: lines with LF or CR LF, and
// numbers read whole and written so that they read back exactly.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct text_line {
    std::string_view text;  // without its line end
    std::uint32_t number;   // from 1
};

// "SOURCE:LINE", where a message about a line of a text file begins.
inline std::string place(const std::string& source, std::uint32_t line) { return source + ":" + std::to_string(line); }

// The lines of `bytes`, after a UTF-8 byte-order mark if there is one; a last line without its line end counts, an empty one after the last
// line end does not.
std::vector<text_line> text_lines(std::span<const unsigned char> bytes);

// `text` without spaces and tabs at either end.
std::string_view trimmed(std::string_view text);

// The whole of `text` (trimmed) as a finite number, or none.
std::optional<double> number_in(std::string_view text);

// The shortest text that reads back as `value`.
std::string fixed_number_text(double value);
