#include "cli/inputs/text_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "cli/inputs/table_metadata.h"
#include "cli/tool_error.h"

namespace {

// How the cells of a line are separated. A semicolon table may use decimal commas.
enum class separator { comma, semicolon, tab, whitespace };

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view cell) {
    while (!cell.empty() && is_blank(cell.front())) cell.remove_prefix(1);
    while (!cell.empty() && is_blank(cell.back())) cell.remove_suffix(1);
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
    return cell;
}

// Cell `index` (from 0) of a line, or nothing when the line has fewer cells.
std::optional<std::string_view> cell_of(std::string_view line, std::size_t index, separator by) {
    if (by == separator::whitespace) {
        std::size_t at = 0;
        for (std::size_t i = 0;; ++i) {
            while (at < line.size() && is_blank(line[at])) ++at;
            if (at == line.size()) return std::nullopt;
            std::size_t end = at;
            while (end < line.size() && !is_blank(line[end])) ++end;
            if (i == index) return line.substr(at, end - at);
            at = end;
        }
    }
    const char mark = by == separator::comma ? ',' : by == separator::semicolon ? ';' : '\t';
    std::size_t at = 0;
    for (std::size_t i = 0; i < index; ++i) {
        at = line.find(mark, at);
        if (at == std::string_view::npos) return std::nullopt;
        ++at;
    }
    return trim(line.substr(at, line.find(mark, at) - at));
}

std::size_t cell_count(std::string_view line, separator by) {
    std::size_t count = 0;
    while (cell_of(line, count, by)) ++count;
    return count;
}

enum class number_state { number, not_number, not_finite };

number_state parse_number(std::string_view cell, separator by, double& value) {
    char buffer[64];
    if (cell.empty() || cell.size() >= sizeof buffer) return number_state::not_number;
    if (cell.front() == '+') cell.remove_prefix(1);
    if (by == separator::semicolon && cell.find(',') != std::string_view::npos) {
        std::replace_copy(cell.begin(), cell.end(), buffer, ',', '.');
        cell = {buffer, cell.size()};
    }
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (error != std::errc() || end != cell.data() + cell.size()) return number_state::not_number;
    return std::isfinite(value) ? number_state::number : number_state::not_finite;
}

bool is_number(std::string_view cell, separator by) {
    double value;
    return parse_number(cell, by, value) == number_state::number;
}

std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

// A column name that holds the time axis or a running number rather than the signal.
bool names_an_axis(std::string_view name) {
    const std::string n = lower(trim(name));
    for (const char* axis : {"x", "s", "t", "nr", "no", "index", "sample", "sequence", "x-axis", "segment"})
        if (n == axis) return true;
    return n.starts_with("time") || n.starts_with("second");
}

struct text_line {
    std::string_view text;
    std::uint32_t number;  // from 1
};

bool is_blank_line(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return is_blank(c); });
}

// The lines of a text that hold anything, one after the other, with their numbers.
class line_cursor {
public:
    explicit line_cursor(std::string_view text) : text(text) {}
    bool next(text_line& line) {
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            line = {text.substr(at, end - at), ++number};
            if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
            at = end + 1;
            if (!is_blank_line(line.text)) return true;
        }
        return false;
    }

private:
    std::string_view text;
    std::size_t at = 0;
    std::uint32_t number = 0;
};

// The last line that holds anything; empty if none does.
std::string_view last_line(std::string_view text) {
    for (std::size_t end = text.size(); end > 0;) {
        const std::size_t start = text.rfind('\n', end - 1);
        const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
        if (const std::string_view line = text.substr(from, end - from); !is_blank_line(line))
            return line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
        if (start == std::string_view::npos) break;
        end = start;
    }
    return {};
}

}  // namespace

imported_values read_text_table(std::span<const unsigned char> bytes, const std::string& source,
                                const std::string& column) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    imported_values result;
    result.source = source;

    // The last line shows the layout: its separator and which of its cells are numbers.
    const std::string_view last = last_line(text);
    if (last.empty()) throw bad_input(source + ": holds no values (the file is empty)");
    const separator by = last.find(';') != std::string_view::npos    ? separator::semicolon
                         : last.find('\t') != std::string_view::npos ? separator::tab
                         : last.find(',') != std::string_view::npos  ? separator::comma
                                                                     : separator::whitespace;
    std::vector<std::size_t> numeric;
    for (std::size_t i = 0, count = cell_count(last, by); i < count; ++i)
        if (is_number(*cell_of(last, i, by), by)) numeric.push_back(i);

    // The data begins at the first line whose cells are numbers where the last line's are;
    // what stands before it is a preamble of metadata, its last line naming the columns.
    auto holds_data = [&](std::string_view line) {
        return !numeric.empty() && std::all_of(numeric.begin(), numeric.end(), [&](std::size_t i) {
            const auto cell = cell_of(line, i, by);
            return cell && is_number(*cell, by);
        });
    };
    line_cursor cursor(text);
    std::vector<text_line> preamble;
    text_line line;
    bool found = false;
    while (!found && cursor.next(line))
        if (!(found = holds_data(line.text))) preamble.push_back(line);
    if (!found)
        throw bad_input(source + ": holds no values (" +
                        (preamble.size() == 1 ? "a header line only" : "no line of numbers") + ")");
    std::string_view names = preamble.empty() ? std::string_view() : preamble.back().text;
    // "# time value": the mark that makes the names a comment is not a column.
    if (const auto mark = names.find_first_not_of(" \t");
        mark != std::string_view::npos && names[mark] == '#' && !names.substr(mark).starts_with("# pulsora-wfm"))
        names.remove_prefix(mark + 1);
    for (const text_line& l : preamble) read_table_metadata(l.text, source + ":" + std::to_string(l.number), result);

    std::size_t value_column = 0;
    if (!column.empty()) {
        std::size_t asked = 0;
        const auto [end, error] = std::from_chars(column.data(), column.data() + column.size(), asked);
        if (error == std::errc() && end == column.data() + column.size() && asked >= 1) {
            value_column = asked - 1;
        } else {
            std::size_t i = 0;
            while (i < cell_count(names, by) && lower(*cell_of(names, i, by)) != lower(column)) ++i;
            if (i == cell_count(names, by))
                throw bad_input(source + ": no column named '" + column + "'" +
                                (names.empty() ? " (the table has no header)" : ""));
            value_column = i;
        }
    } else {
        // The signal: past the leading numeric columns that the header names as time or a
        // running number; with no such name, the second numeric column when there are two
        // (the first is then taken for time), else the only one.
        auto names_axis = [&](std::size_t i) {
            const auto name = cell_of(names, i, by);
            return name && names_an_axis(*name);
        };
        std::size_t axes = 0;
        while (axes < numeric.size() && names_axis(numeric[axes])) ++axes;
        if (axes > 0 && axes < numeric.size())
            value_column = numeric[axes];
        else
            value_column = numeric[numeric.size() >= 2 ? 1 : 0];
    }
    result.column = static_cast<std::uint32_t>(value_column + 1);
    if (const auto name = cell_of(names, value_column, by)) {
        if (lower(*name) == "level") result.own_values = value_kind::level;
        if (lower(*name) == "byte") result.own_values = value_kind::byte;
        if (lower(*name) == "volts" && result.volts_vpp) {
            result.own_values = value_kind::level;
            result.units_per_level = *result.volts_vpp / 255;
        }
    }

    // About one value a line from here on.
    const auto expected = static_cast<std::size_t>(std::count(line.text.data(), text.data() + text.size(), '\n')) + 1;
    result.values.reserve(expected);
    result.lines.reserve(expected);
    const std::string place = ":" + std::to_string(result.column);
    do {
        const auto cell = cell_of(line.text, value_column, by);
        auto where = [&] { return source + ":" + std::to_string(line.number); };
        if (!cell || cell->empty()) throw bad_input(where() + ": no value in column " + std::to_string(result.column));
        double value = 0;
        switch (parse_number(*cell, by, value)) {
            case number_state::number:
                break;
            case number_state::not_number:
                throw bad_input(where() + place + ": not a number: '" + std::string(*cell) + "'");
            case number_state::not_finite:
                throw bad_input(where() + place + ": not a finite number: '" + std::string(*cell) + "'");
        }
        result.values.push_back(value);
        result.lines.push_back(line.number);
    } while (cursor.next(line));
    return result;
}
