/*
 * Splits text into numbered lines and converts numbers both ways with from_chars and to_chars,
 * which ignore the locale, so a decimal comma setting cannot change a file. Lines and trimmed text
 * are views into the caller's bytes, which must outlive them.
 */
#include "cli/instruments/native_text.h"

#include <array>
#include <charconv>
#include <cmath>

std::vector<text_line> text_lines(std::span<const unsigned char> bytes) {
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<text_line> lines;
    // A byte-order mark, as Windows editors write one, is not part of the first line.
    std::size_t start = all.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, static_cast<std::uint32_t>(lines.size() + 1)});
        // After a final line end this equals the size, so no empty line is added.
        start = end + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<double> number_in(std::string_view text) {
    text = trimmed(text);
    // from_chars refuses a leading plus, so one is dropped; "+-5" keeps its plus and fails.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first stray character and accepts "inf" and "nan", hence the tests
    // on the end and on finiteness: "1.5V" gives none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string fixed_number_text(double value) {
    // Fixed notation has no exponent: the largest doubles take 309 digits and the smallest over
    // 320 decimals, which fit here.
    std::array<char, 400> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return {text.data(), result.ptr};
}
