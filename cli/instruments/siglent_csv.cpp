// Siglent CSV: "data length,N", "frequency,HZ", "amp,VPP", "offset,V", "phase,DEG", seven lines
// that are a lone ",", "xpos,value", then N lines ",VOLTS" and an empty line. The values are
// volts, so levels scale by amp/2 about the offset, not by a code range.
#include "cli/instruments/native_format_codecs.h"

#include <array>
#include <cmath>

#include "cli/instruments/native_text.h"
#include "cli/tool_error.h"

namespace {

// In the order of the file's lines. The reader picks its settings by position in this array (0
// data length, 1 frequency, 2 amp, 3 offset), so reordering it breaks the reader.
constexpr std::array<const char*, 5> setting_keys = {"data length", "frequency", "amp", "offset", "phase"};
constexpr std::size_t blank_lines = 7;
// 5 + 7 + 1 = 13, the zero-based index of the first value line and so also the number of header
// lines.
constexpr std::size_t values_at = setting_keys.size() + blank_lines + 1;  // after "xpos,value"

// The text after "KEY," on a setting line, or a tool_error naming the line.
double setting_value(const text_line& line, const char* key, const std::string& source) {
    // The comma is part of the match, so a line "amplitude,4" is not taken for "amp".
    const std::string prefix = std::string(key) + ",";
    if (!line.text.starts_with(prefix))
        throw bad_input(place(source, line.number) + ": garbled header: '" + std::string(line.text) + "' where '" +
                        prefix + "...' belongs");
    const auto value = number_in(line.text.substr(prefix.size()));
    if (!value)
        throw bad_input(place(source, line.number) + ": " + key + " '" +
                        std::string(line.text.substr(prefix.size())) + "' is not a number");
    return *value;
}

}  // namespace

// Looks at the first key only; the rest of the header is checked when the file is read.
bool is_siglent_csv(native_bytes bytes) {
    return begins_with(bytes, "data length,");
}

// Checks the whole header before any value, then keeps the values as volts, which is why the
// profile and its code range go unused. Any mismatch ends in a thrown error that names the source.
native_wave read_siglent_csv(native_bytes bytes, const std::string& source, const instrument_profile&) {
    const auto lines = text_lines(bytes);
    if (lines.size() < values_at)
        throw bad_input(source + ": truncated: the header ends at line " + std::to_string(lines.size()) + " of " +
                        std::to_string(values_at));
    // All five settings must parse, though the phase is not used afterwards.
    std::array<double, setting_keys.size()> settings{};
    for (std::size_t index = 0; index < setting_keys.size(); ++index)
        settings[index] = setting_value(lines[index], setting_keys[index], source);
    for (std::size_t index = setting_keys.size(); index < values_at; ++index) {
        const text_line& line = lines[index];
        // Indexes 5 to 11 must be lone commas and index 12, the last before the values, the column
        // titles.
        const std::string_view expected = index + 1 == values_at ? "xpos,value" : ",";
        if (trimmed(line.text) != expected)
            throw bad_input(place(source, line.number) + ": garbled header: '" + std::string(line.text) + "' where '" +
                            std::string(expected) + "' belongs");
    }
    const double declared = settings[0];
    const double amplitude = settings[2], offset = settings[3];
    // The count is read as a double, so a fraction such as 2.5 has to be refused here.
    if (declared < 0 || declared != std::floor(declared))
        throw bad_input(place(source, lines[0].number) + ": data length is not a count");
    if (amplitude <= 0) throw bad_input(place(source, lines[2].number) + ": amp is not above 0 V");

    // Drops blank lines at the end only, such as the one the writer adds. A blank line between
    // values stays and is refused below for having no column 2.
    std::size_t end = lines.size();
    while (end > values_at && trimmed(lines[end - 1].text).empty()) --end;
    native_wave wave;
    wave.frequency = settings[1];
    wave.amplitude = amplitude;
    wave.offset = offset;
    // With amp 4 and offset 1, values from -1 to 3 V pass. Whatever stands before the first comma
    // is ignored.
    for (std::size_t index = values_at; index < end; ++index) {
        const text_line& line = lines[index];
        const std::size_t comma = line.text.find(',');
        const auto volts = comma == std::string_view::npos ? std::nullopt : number_in(line.text.substr(comma + 1));
        if (!volts)
            throw bad_input(place(source, line.number) + ": no value in column 2: '" + std::string(line.text) + "'");
        // A hair of slack for the last digit of a written value.
        if (std::abs(*volts - offset) > amplitude / 2 * (1 + 1e-9))
            throw bad_input(place(source, line.number) + ": " + fixed_number_text(*volts) + " V is outside " +
                            fixed_number_text(offset - amplitude / 2) + ".." + fixed_number_text(offset + amplitude / 2) +
                            " V (offset " + fixed_number_text(offset) + ", amp " + fixed_number_text(amplitude) + ")");
        wave.values.push_back(*volts);
    }
    // Compared before the check for no points, so a file declaring 0 with no values gets the "no
    // points" error, and one declaring 5 gets this one.
    if (static_cast<double>(wave.values.size()) != declared)
        throw bad_input(place(source, lines[0].number) + ": the header says data length " +
                        fixed_number_text(declared) + " but " + std::to_string(wave.values.size()) + " values follow");
    if (wave.values.empty()) throw_no_points(source);
    return wave;
}

// Expects values already in volts and writes them unscaled and unchecked. A setting the wave lacks
// goes out as 0, and the phase is fixed at 0.
std::vector<unsigned char> write_siglent_csv(const native_wave& wave) {
    std::string text = "data length," + std::to_string(wave.values.size()) + "\n";
    text += "frequency," + fixed_number_text(wave.frequency.value_or(0)) + "\n";
    text += "amp," + fixed_number_text(wave.amplitude.value_or(0)) + "\n";
    text += "offset," + fixed_number_text(wave.offset.value_or(0)) + "\nphase,0\n";
    // Shares blank_lines with the reader, so both agree on where the values start.
    for (std::size_t line = 0; line < blank_lines; ++line) text += ",\n";
    text += "xpos,value\n";
    for (const double volts : wave.values) text += "," + fixed_number_text(volts) + "\n";
    text += "\n";
    return {text.begin(), text.end()};
}
