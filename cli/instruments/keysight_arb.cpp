// Keysight 33500 .arb: text, one "Key:Value" per header line in any order (an optional
// Copyright line first, optional Checksum, Column Char, Marker Point and Filter lines), then
// "Data:" and one code per line, -32767..32767 with 0 the middle of High/Low Level. LF or CR LF.
#include "cli/instruments/native_format_codecs.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cli/instruments/native_text.h"
#include "cli/letter_case.h"
#include "cli/tool_error.h"

namespace {

constexpr double float_full_scale = 32767;  // Data Type "float" holds -1..1 for -32767..32767

// Removes one pair of quotes and lowers the case, so "Short" and short compare equal. The size
// test keeps a lone quote from counting as both the opening and the closing one.
std::string unquoted(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return lower(text);
}

// Without a colon, find gives npos and the whole line becomes the key, so callers test for the
// colon themselves.
std::string_view key_of(std::string_view line) { return trimmed(line.substr(0, line.find(':'))); }

// The line number is kept so that a value found bad later can still be reported at its place.
struct header_value {
    std::string text;
    std::uint32_t line;
};

// Collects the header lines first, so they can be looked up whatever order the file has them in.
class arb_header {
public:
    arb_header(std::string source) : source_(std::move(source)) {}
    void add(std::string_view key, std::string_view value, std::uint32_t line) {
        // Keys are stored in lower case and find() does not convert, so lookups must be spelled in
        // lower case. A repeated key replaces the earlier value.
        values_[lower(key)] = {std::string(value), line};
    }
    const header_value* find(const char* key) const {
        const auto found = values_.find(key);
        return found == values_.end() ? nullptr : &found->second;
    }
    // An absent key gives nullopt, while a value that is present but malformed throws, so optional
    // lines can be missing but not garbled.
    std::optional<double> number(const char* key, const char* name) const {
        const header_value* value = find(key);
        if (!value) return std::nullopt;
        const auto number = number_in(value->text);
        if (!number) throw bad_input(place(value->line) + ": " + name + " '" + value->text + "' is not a number");
        return number;
    }
    // The `::` is needed because this member hides the free function of the same name.
    std::string place(std::uint32_t line) const { return ::place(source_, line); }

private:
    std::string source_;
    std::map<std::string, header_value> values_;
};

}  // namespace

bool is_keysight_arb(native_bytes bytes) {
    // The first 200 bytes are enough to judge the first line, without splitting a long file into
    // lines.
    const auto lines = text_lines(bytes.first(std::min<std::size_t>(bytes.size(), 200)));
    if (lines.empty()) return false;
    const std::string key = lower(key_of(lines.front().text));
    return lines.front().text.find(':') != std::string_view::npos &&
           (key.starts_with("copyright") || key == "file format");
}

// Reads the header up to "Data:", checks it, then converts the points and compares their number
// with the declared count. Rate and levels are optional and stay unset in the result when the
// header lacks them.
native_wave read_keysight_arb(native_bytes bytes, const std::string& source, const instrument_profile& profile) {
    const auto lines = text_lines(bytes);
    arb_header header(source);
    std::optional<std::size_t> data_at;  // the line after "Data:"
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const text_line& line = lines[index];
        if (trimmed(line.text).empty()) continue;
        const std::size_t colon = line.text.find(':');
        if (colon == std::string_view::npos)
            throw bad_input(header.place(line.number) + ": garbled header line: no ':' before 'Data:'");
        const std::string key = lower(key_of(line.text));
        if (key == "data") {
            data_at = index + 1;
            break;
        }
        // The first line's "Copyright: (c) ..." carries no value to read, in whatever encoding.
        if (index > 0 || !key.starts_with("copyright")) header.add(key, trimmed(line.text.substr(colon + 1)), line.number);
    }
    if (!data_at)
        throw bad_input(source + ": truncated: no 'Data:' line ends the header");
    const header_value* points = header.find("data points");
    if (!points) throw bad_input(source + ": the header has no 'Data Points' line");
    // Holds a value here: a missing line was refused just above, and a malformed one throws inside
    // number().
    const auto declared = header.number("data points", "Data Points");
    if (*declared < 0 || *declared != std::floor(*declared))
        throw bad_input(header.place(points->line) + ": Data Points '" + points->text + "' is not a count");
    if (const header_value* channels = header.find("channel count"); channels && trimmed(channels->text) != "1")
        throw bad_input(header.place(channels->line) + ": Channel Count " + channels->text + ": only one channel is read");
    // A header without a Data Type line is read as whole codes.
    bool floats = false;
    if (const header_value* type = header.find("data type")) {
        const std::string name = unquoted(type->text);
        if (name != "short" && name != "float")
            throw bad_input(header.place(type->line) + ": Data Type " + type->text + " is neither \"short\" nor \"float\"");
        floats = name == "float";
    }

    // Blank lines at the end are dropped so they are not taken for points; one between points is
    // still passed to number_in.
    std::size_t data_end = lines.size();
    while (data_end > *data_at && trimmed(lines[data_end - 1].text).empty()) --data_end;
    native_wave wave;
    const code_range codes = profile.codes.codes;
    for (std::size_t index = *data_at; index < data_end; ++index) {
        const text_line& line = lines[index];
        const auto value = number_in(line.text);
        if (!value) throw bad_input(header.place(line.number) + ": '" + std::string(trimmed(line.text)) + "' is not a number");
        // Floats are scaled and rounded to the nearest code: 0.5 becomes 16383.5, then 16384.
        // Short values stay as written, so 12.5 is refused by the next check.
        const double code = floats ? std::round(*value * float_full_scale) : *value;
        if (code != std::floor(code))
            throw bad_input(header.place(line.number) + ": " + std::string(trimmed(line.text)) + " is not a whole code");
        if (code < codes.lo || code > codes.hi)
            throw bad_input(header.place(line.number) + ": " + std::string(trimmed(line.text)) + " is outside " +
                            (floats ? "-1..1" : std::to_string(codes.lo) + ".." + std::to_string(codes.hi)));
        wave.values.push_back(code);
    }
    // Compared as doubles, so a huge declared count never has to be converted to an integer.
    if (static_cast<double>(wave.values.size()) != *declared)
        throw bad_input(header.place(points->line) + ": the header says Data Points " + points->text + " but " +
                        std::to_string(wave.values.size()) + " values follow 'Data:'");
    // Reached with no values only when the header also declares 0 points.
    if (wave.values.empty()) throw_no_points(source);

    if (const auto rate = header.number("sample rate", "Sample Rate")) {
        if (*rate <= 0) throw bad_input(header.place(header.find("sample rate")->line) + ": Sample Rate is not above 0");
        wave.sample_rate = rate;
    }
    const auto high = header.number("high level", "High Level");
    const auto low = header.number("low level", "Low Level");
    // One level alone fixes neither amplitude nor offset, so both are needed: High 2 and Low -1
    // give amplitude 3 and offset 0.5.
    if (high && low) {
        wave.amplitude = *high - *low;
        wave.offset = (*high + *low) / 2;
    }
    return wave;
}

std::vector<unsigned char> write_keysight_arb(const native_wave& wave) {
    std::string text = "File Format:1.10\nChannel Count:1\n";
    if (wave.sample_rate) text += "Sample Rate:" + fixed_number_text(*wave.sample_rate) + "\n";
    // The inverse of the reader's sum: amplitude 4 at offset 1 gives High 3 and Low -1. Without an
    // amplitude no levels are written, even if an offset is set.
    if (wave.amplitude) {
        const double offset = wave.offset.value_or(0);
        text += "High Level:" + fixed_number_text(offset + *wave.amplitude / 2) + "\n";
        text += "Low Level:" + fixed_number_text(offset - *wave.amplitude / 2) + "\n";
    }
    text += "Data Type:\"short\"\nData Points:" + std::to_string(wave.values.size()) + "\nData:\n";
    // Values must already be codes in the instrument's range: they are rounded here, but not
    // clamped or scaled.
    for (const double code : wave.values) text += std::to_string(std::lround(code)) + "\n";
    return {text.begin(), text.end()};
}
