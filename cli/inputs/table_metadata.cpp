#include "cli/inputs/table_metadata.h"

#include <charconv>
#include <cstdio>

#include "cli/wfm_header.h"

namespace {

constexpr std::string_view mark = "# pulsora-wfm header=\"";

bool read_int(std::string_view& text, std::string_view key, int& value) {
    if (!text.starts_with(key)) return false;
    text.remove_prefix(key.size());
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

}  // namespace

std::string table_metadata_line(const wfm_waveform& wave) {
    std::string line(mark);
    const std::string header = trimmed_header(wave.header);
    for (const unsigned char c : header) {
        if (c == '"' || c == '\\') {
            line += '\\';
            line += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            line += escape;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line + "\" clock=" + std::to_string(wave.clock_code) + " reserved=" + std::to_string(wave.reserved);
}

bool read_table_metadata(std::string_view line, imported_values& values) {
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
            header += static_cast<char>(value);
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
    if (!read_int(line, " clock=", clock) || !read_int(line, " reserved=", reserved)) return false;
    values.header = header;
    values.clock_code = clock;
    values.reserved = reserved;
    return true;
}
