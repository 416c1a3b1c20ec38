#include "cli/inputs/text_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "cli/inputs/table_metadata.h"
#include "cli/inputs/text_encoding.h"
#include "cli/letter_case.h"
#include "cli/tool_error.h"
#include "cli/units_text.h"

namespace {

// How the cells of a line are separated, in the order a tie between them is settled. Every
// separator but the comma lets a number have a decimal comma.
enum class separator { semicolon, tab, comma, whitespace };
constexpr separator all_separators[] = {separator::semicolon, separator::tab, separator::comma, separator::whitespace};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_blank_line(std::string_view line) { return std::all_of(line.begin(), line.end(), is_blank); }

std::string_view trim(std::string_view cell) {
    while (!cell.empty() && is_blank(cell.front())) cell.remove_prefix(1);
    while (!cell.empty() && is_blank(cell.back())) cell.remove_suffix(1);
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
    return cell;
}

// The cells of one line from the left, each found once: a line is split in time linear in
// its length however many cells it has.
class cell_splitter {
public:
    cell_splitter(std::string_view line, separator by) : line(line), by(by) {}

    // The next cell, trimmed; false past the last one.
    bool next(std::string_view& cell) {
        if (by == separator::whitespace) {
            while (at < line.size() && is_blank(line[at])) ++at;
            if (at == line.size()) return false;
            std::size_t end = at;
            while (end < line.size() && !is_blank(line[end])) ++end;
            cell = trim(line.substr(at, end - at));
            at = end;
            return true;
        }
        if (at > line.size()) return false;
        const char mark = by == separator::comma ? ',' : by == separator::semicolon ? ';' : '\t';
        const void* found = std::memchr(line.data() + at, mark, line.size() - at);
        const std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - line.data())
                                      : line.size();
        cell = trim(line.substr(at, end - at));
        at = end + 1;
        return true;
    }

private:
    std::string_view line;
    separator by;
    std::size_t at = 0;
};

// Cell `index` (from 0) of a line, or nothing when the line has fewer cells.
std::optional<std::string_view> cell_of(std::string_view line, std::size_t index, separator by) {
    cell_splitter cells(line, by);
    std::string_view cell;
    for (std::size_t i = 0; i <= index; ++i)
        if (!cells.next(cell)) return std::nullopt;
    return cell;
}

std::vector<std::string_view> cells_of(std::string_view line, separator by) {
    std::vector<std::string_view> cells;
    cell_splitter splitter(line, by);
    for (std::string_view cell; splitter.next(cell);) cells.push_back(cell);
    return cells;
}

enum class number_state { number, not_number, not_finite };

number_state parse_number(std::string_view cell, separator by, double& value) {
    char buffer[64];
    if (cell.empty() || cell.size() >= sizeof buffer) return number_state::not_number;
    if (cell.front() == '+') cell.remove_prefix(1);
    if (by != separator::comma && std::memchr(cell.data(), ',', cell.size())) {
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

// A column name that holds the time axis or a running number rather than the signal.
bool names_an_axis(std::string_view name) {
    name = trim(name);
    for (const char* axis : {"x", "s", "t", "nr", "no", "index", "sample", "sequence", "x-axis", "segment"})
        if (same_name(name, axis)) return true;
    for (const std::string_view start : {"time", "second"})
        if (name.size() >= start.size() && same_name(name.substr(0, start.size()), start)) return true;
    return false;
}

// A header line without the mark that makes it a comment ("# time value"); export's
// metadata line keeps it.
std::string_view without_comment_mark(std::string_view line) {
    const auto mark = line.find_first_not_of(" \t");
    if (mark != std::string_view::npos && line[mark] == '#' && !line.substr(mark).starts_with("# pulsora-wfm"))
        line.remove_prefix(mark + 1);
    return line;
}

struct text_line {
    std::string_view text;
    std::uint32_t number;  // from 1
};

// The lines of a text that hold anything, one after the other, with their numbers. A line
// ends at LF, CRLF or a lone CR (the Macintosh line end that old instruments still write).
class line_cursor {
public:
    explicit line_cursor(std::string_view text) : text(text), next_lf(find(0, '\n')), next_cr(find(0, '\r')) {}
    bool next(text_line& line) {
        while (at < text.size()) {
            // The next LF and the next CR are each kept until passed: a file without CRs is
            // searched for one once, not on every line.
            if (next_lf < at) next_lf = find(at, '\n');
            if (next_cr < at) next_cr = find(at, '\r');
            const std::size_t end = std::min(next_lf, next_cr);
            line = {text.substr(at, end - at), ++number};
            at = end + (end == next_cr && next_cr + 1 == next_lf ? 2 : 1);
            if (!is_blank_line(line.text)) return true;
        }
        return false;
    }

private:
    std::size_t find(std::size_t from, char mark) const {
        if (from >= text.size()) return text.size();  // memchr may not be given the null of an empty text
        const void* found = std::memchr(text.data() + from, mark, text.size() - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
    }

    std::string_view text;
    std::size_t next_lf, next_cr;  // where the next line ends of each kind are
    std::size_t at = 0;
    std::uint32_t number = 0;
};

// How often `mark` occurs, found with memchr, which is many times faster than a loop over
// the bytes for lines of a few dozen bytes.
std::size_t count_of(std::string_view text, char mark) {
    std::size_t count = 0;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at != end; ++count) {
        const void* found = std::memchr(at, mark, std::size_t(end - at));
        if (!found) break;
        at = static_cast<const char*>(found) + 1;
    }
    return count;
}

// The last lines that hold anything, up to `count` of them, in their order.
std::vector<std::string_view> last_lines(std::string_view text, std::size_t count) {
    std::vector<std::string_view> lines;
    auto last_of = [&text](char mark, std::size_t from, std::size_t end) -> std::size_t {
        if (from == end) return from;
        const void* found = memrchr(text.data() + from, mark, end - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1 : from;
    };
    // Where the line after the last LF before `end` starts; kept while lines end in lone CRs,
    // which would otherwise each be searched back to the start of the file for an LF.
    std::size_t after_lf = last_of('\n', 0, text.size());
    for (std::size_t end = text.size(); end > 0 && lines.size() < count;) {
        if (after_lf > end) after_lf = last_of('\n', 0, end);
        const std::size_t start = last_of('\r', after_lf, end);
        if (const std::string_view line = text.substr(start, end - start); !is_blank_line(line)) lines.push_back(line);
        if (start == 0) break;
        end = start - 1;
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

// How the data lines are laid out: the separator, and the columns that hold numbers in them.
struct table_layout {
    separator by = separator::comma;
    std::vector<std::size_t> numeric;  // ascending
    std::size_t support = 0;           // sampled lines with numbers in all of `numeric`
    std::size_t clean = 0;             // of those, lines whose every cell is a number
};

// The layout the last lines agree on. Each separator is tried; its numeric columns are those
// that hold a number in at least half of the later half (two lines at least) of the lines with
// any number in them, so that neither a last line cut short nor a line of metadata with a
// number in it decides the layout.
// Of the separators, the one with the most such columns wins, then the one that most lines
// bear out, then the one that leaves no cell that is not a number ("0,000 1,25" is whitespace
// with decimal commas, not commas with a cell "000 1"), then the order of `separator`.
table_layout layout_of(std::string_view text) {
    // Enough lines to outvote a damaged one, and enough of each line to tell its layout
    // without reading all of a line of megabytes.
    constexpr std::size_t sampled_lines = 64, sampled_bytes = 4096;
    const std::vector<std::string_view> lines = last_lines(text, sampled_lines);
    table_layout best;
    for (const separator by : all_separators) {
        struct line_numbers {
            std::vector<std::size_t> columns;
            bool clean;
        };
        std::vector<line_numbers> sampled;
        for (std::string_view line : lines) {
            const bool cut = line.size() > sampled_bytes;
            std::vector<std::string_view> cells = cells_of(line.substr(0, sampled_bytes), by);
            if (cut && !cells.empty()) cells.pop_back();  // it may end inside a number
            line_numbers numbers{{}, true};
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (is_number(cells[i], by))
                    numbers.columns.push_back(i);
                else if (!cells[i].empty())
                    numbers.clean = false;
            }
            if (!numbers.columns.empty()) sampled.push_back(std::move(numbers));
        }
        if (sampled.empty()) continue;
        std::vector<std::size_t> votes;
        // Two at least, so that a last line alone does not decide a table of two.
        const std::size_t voters = std::max((sampled.size() + 1) / 2, std::min<std::size_t>(sampled.size(), 2));
        for (std::size_t i = sampled.size() - voters; i < sampled.size(); ++i)
            for (const std::size_t column : sampled[i].columns) {
                if (column >= votes.size()) votes.resize(column + 1);
                ++votes[column];
            }
        table_layout layout{by, {}, 0, 0};
        for (std::size_t column = 0; column < votes.size(); ++column)
            if (2 * votes[column] >= voters) layout.numeric.push_back(column);
        for (const line_numbers& numbers : sampled)
            if (std::includes(numbers.columns.begin(), numbers.columns.end(), layout.numeric.begin(),
                              layout.numeric.end())) {
                ++layout.support;
                layout.clean += numbers.clean;
            }
        auto rank = [](const table_layout& l) { return std::tuple(l.numeric.size(), l.support, l.clean); };
        if (best.numeric.empty() || rank(layout) > rank(best)) best = std::move(layout);
    }
    return best;
}

// The column `column` asks for: a name that one header cell holds (on any header line, as
// scopes put names and units on lines of their own), else a number from 1. A name that
// several columns hold is refused rather than one of them taken.
std::size_t asked_column(const std::string& column, const std::vector<text_line>& preamble, separator by,
                         const std::string& source) {
    std::vector<std::size_t> named;
    imported_values ignored;
    for (const text_line& line : preamble) {
        if (read_table_metadata(line.text, source + ":" + std::to_string(line.number), ignored)) continue;
        cell_splitter cells(without_comment_mark(line.text), by);
        std::string_view cell;
        for (std::size_t i = 0; cells.next(cell); ++i)
            if (same_name(cell, column) && std::find(named.begin(), named.end(), i) == named.end()) named.push_back(i);
    }
    if (named.size() > 1) {
        std::string which;
        for (const std::size_t i : named) which += (which.empty() ? "" : ", ") + std::to_string(i + 1);
        throw bad_input(source + ": more than one column is named '" + column + "' (columns " + which +
                        "): give its number");
    }
    if (named.size() == 1) return named.front();
    std::size_t number = 0;
    if (parse_all_of(column, number) && number >= 1) return number - 1;
    throw bad_input(source + ": no column named '" + column + "'" +
                    (preamble.empty() ? " (the table has no header)" : ""));
}

// The value column when none is asked for: past the leading numeric columns that the header
// names as time or a running number; with no such name, the second numeric column when there
// are two or more (the first is then taken for time), else the only one.
std::size_t value_column_of(const std::vector<std::size_t>& numeric, const std::vector<std::string_view>& names) {
    auto names_axis = [&](std::size_t i) { return i < names.size() && names_an_axis(names[i]); };
    std::size_t axes = 0;
    while (axes < numeric.size() && names_axis(numeric[axes])) ++axes;
    if (axes > 0 && axes < numeric.size()) return numeric[axes];
    return numeric[numeric.size() >= 2 ? 1 : 0];
}

void check_number(std::string_view cell, separator by, double& value, const std::string& where) {
    switch (parse_number(cell, by, value)) {
        case number_state::number:
            return;
        case number_state::not_number:
            throw bad_input(where + ": not a number: '" + std::string(cell) + "'");
        case number_state::not_finite:
            throw bad_input(where + ": not a finite number: '" + std::string(cell) + "'");
    }
}

// A table of one data row: its cells are the samples, in their order.
void read_row(const text_line& line, separator by, imported_values& result) {
    result.values.clear();
    const std::string where = result.source + ":" + std::to_string(line.number);
    cell_splitter cells(line.text, by);
    std::size_t empty_cells = 0;  // held back until a value follows them: "1,2,3," ends in none
    std::string_view cell;
    for (std::size_t column = 1; cells.next(cell); ++column) {
        if (cell.empty()) {
            ++empty_cells;
            continue;
        }
        if (empty_cells > 0) throw bad_input(where + ": no value in column " + std::to_string(column - empty_cells));
        double& value = result.values.emplace_back();
        if (parse_number(cell, by, value) != number_state::number)
            check_number(cell, by, value, where + ":" + std::to_string(column));
    }
    result.lines.assign(result.values.size(), line.number);
    result.column = 0;
}

}  // namespace

imported_values read_text_table(std::span<const unsigned char> bytes, const std::string& source,
                                const std::string& column) {
    std::string decoded;
    const std::string_view text = text_as_utf8(bytes, source, decoded);
    imported_values result;
    result.source = source;

    const table_layout layout = layout_of(text);
    const separator by = layout.by;
    // The data begins at the first line with numbers in the layout's columns; what stands
    // before it is a preamble of metadata and column names. From there on every line is data.
    auto holds_data = [&](std::string_view line) {
        cell_splitter cells(line, by);
        std::string_view cell;
        for (std::size_t i = 0; const std::size_t wanted : layout.numeric) {
            for (; i <= wanted; ++i)
                if (!cells.next(cell)) return false;
            if (!is_number(cell, by)) return false;
        }
        return true;
    };
    line_cursor cursor(text);
    std::vector<text_line> preamble;
    text_line line;
    bool found = false;
    while (!layout.numeric.empty() && !found && cursor.next(line))
        if (!(found = holds_data(line.text))) preamble.push_back(line);
    if (!found) {
        line_cursor lines(text);
        std::size_t count = 0;
        while (count < 2 && lines.next(line)) ++count;
        throw bad_input(source + ": holds no values (" +
                        (count == 0 ? "the file is empty" : count == 1 ? "a header line only" : "no line of numbers") +
                        ")");
    }
    bool headed = false;  // by a line that is not export's metadata line
    for (const text_line& l : preamble) headed |= !read_table_metadata(l.text, source + ":" + std::to_string(l.number), result);
    const std::vector<std::string_view> names =
        preamble.empty() ? std::vector<std::string_view>() : cells_of(without_comment_mark(preamble.back().text), by);

    const std::size_t value_column =
        column.empty() ? value_column_of(layout.numeric, names) : asked_column(column, preamble, by, source);
    result.column = static_cast<std::uint32_t>(value_column + 1);
    if (value_column < names.size()) {
        if (same_name(names[value_column], "level")) result.own_values = value_kind::level;
        if (same_name(names[value_column], "byte")) result.own_values = value_kind::byte;
        if (same_name(names[value_column], "volts") && result.volts_vpp) {
            result.own_values = value_kind::level;
            result.units_per_level = *result.volts_vpp / 255;
        }
    }

    // About one value a line from here on; room reserved and never touched costs no memory.
    const std::string_view rest = text.substr(static_cast<std::size_t>(line.text.data() - text.data()));
    std::size_t expected = count_of(rest, '\n');
    if (expected == 0) expected = count_of(rest, '\r');
    result.values.reserve(expected + 1);
    result.lines.reserve(expected + 1);
    const text_line first = line;
    const std::string place = ":" + std::to_string(result.column);
    do {
        const auto cell = cell_of(line.text, value_column, by);
        auto where = [&] { return source + ":" + std::to_string(line.number); };
        if (!cell || cell->empty()) throw bad_input(where() + ": no value in column " + std::to_string(result.column));
        double value = 0;
        if (parse_number(*cell, by, value) != number_state::number) check_number(*cell, by, value, where() + place);
        result.values.push_back(value);
        result.lines.push_back(line.number);
    } while (cursor.next(line));
    // One line of numbers under no header is a row of samples ("1,2,3,4,5", numpy's savetxt
    // of a row); under a header it is a table of one row.
    if (result.values.size() == 1 && column.empty() && !headed) read_row(first, by, result);
    return result;
}
