#include "cli/inputs/table_metadata.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli/tool_error.h"
#include "cli/units_text.h"
#include "cli/wfm_header.h"
#include "platform/code_page_437.h"

namespace {

constexpr std::string_view mark = "# pulsora-wfm header=\"";
constexpr long long word_limit = 65535;  // clock code and reserved word are 16-bit words

// " KEY=N" into `value`: false if the line does not go on so; a tool_error naming `where` if N
// is a number that no 16-bit word holds, as 70000 would come back as another clock code.
bool read_word(std::string_view& text, std::string_view key, const std::string& where, int& value) {
    if (!text.starts_with(key)) return false;
    text.remove_prefix(key.size());
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const auto digits = static_cast<std::size_t>(end - text.data());
    if (error == std::errc::invalid_argument) return false;
    if (error != std::errc() || number < 0 || number > word_limit)
        throw bad_input(where + ": " + std::string(key.substr(1)) + std::string(text.substr(0, digits)) +
                        " is outside 0 to " + std::to_string(word_limit));
    value = static_cast<int>(number);
    text.remove_prefix(digits);
    return true;
}

}  // namespace

std::string table_metadata_line(const wfm_waveform& wave, std::optional<double> vpp) {
    std::string line(mark);
    for (const char c : header_utf8(wave.header)) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += c;
        } else if (code < 0x20 || code == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            line += escape;
        } else {
            line += c;
        }
    }
    line += "\" clock=" + std::to_string(wave.clock_code) + " reserved=" + std::to_string(wave.reserved);
    if (vpp) line += " vpp=" + number_text(*vpp);  // the shortest text that reads back as the same double
    return line;
}

bool read_table_metadata(std::string_view line, const std::string& where, imported_values& values) {
    if (!line.starts_with(mark)) return false;
    line.remove_prefix(mark.size());
    std::string header;
    while (!line.empty() && line.front() != '"') {
        if (line.front() != '\\') {
            header += line.front();
            line.remove_prefix(1);
        } else if (line.size() >= 4 && line[1] == 'x') {
            unsigned value = 0;
            if (std::from_chars(line.data() + 2, line.data() + 4, value, 16).ptr != line.data() + 4) return false;
            // A code of the editor's code page, as tables of earlier versions also wrote
            // the codes from 0x80 up.
            header += utf8_from_cp437(std::string(1, static_cast<char>(value)));
            line.remove_prefix(4);
        } else if (line.size() >= 2) {
            header += line[1];
            line.remove_prefix(2);
        } else {
            return false;
        }
    }
    int clock = 0, reserved = 0;
    if (line.empty()) return false;
    line.remove_prefix(1);
    if (!read_word(line, " clock=", where, clock) || !read_word(line, " reserved=", where, reserved)) return false;
    if (line.starts_with(" vpp=")) {
        line.remove_prefix(5);
        double vpp = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), vpp);
        if (error != std::errc() || !(vpp > 0) || !std::isfinite(vpp))
            throw bad_input(where + ": vpp=" + std::string(line.substr(0, line.find(' '))) +
                            " is not a positive voltage");
        values.volts_vpp = vpp;
    }
    values.header = header;
    values.clock_code = clock;
    values.reserved = reserved;
    return true;
}
