/*
 * Turns command words into a chain of edits and runs it on an editor record held in memory.
 * Parsing looks each name up in a table whose entry checks the arguments and returns a closure, so
 * a malformed argument is reported before any sample changes. Running loads the waveform into the
 * record, sets the markers and applies the closures in order, each seeing the samples, selection
 * and header the previous one left. Problems that depend on the waveform, such as a crop past its
 * end, show up only then. The caller's waveform is not modified; the result is a new one.
 */
#include "cli/edit_chain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "waveform/dataclass.h"
#include "waveform/noise.h"
#include "waveform/record_wfm.h"
#include "waveform/scratch_store.h"

namespace {

// A level as the editor's panel shows it (127 - row) back to the row stored.
int row_of(double level) { return 127 - static_cast<int>(std::lround(level)); }
// Out-of-range levels stick at the edge: level 200 gives row -73, stored as 0, and level -200
// gives row 327, stored as 255. Without the clamp the cast to a byte would wrap them round.
std::uint8_t clamped_row(double level) { return static_cast<std::uint8_t>(std::clamp(row_of(level), 0, 255)); }
// Rows count downwards: row 0 is level 127, row 127 is level 0 and row 255 is level -128.
double level_of(std::uint8_t row) { return 127 - row; }

// Succeeds only if the number uses up the whole text, so "12x", "" and " 5" fail. from_chars also
// takes no leading plus sign and ignores the locale.
template <class number>
bool parse_whole(const std::string& text, number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

int count_argument(const std::string& name, const std::string& text, int least) {
    int value = 0;
    if (!parse_whole(text, value) || value < least)
        throw edit_error(name + ": '" + text + "' is not a whole number of at least " + std::to_string(least));
    return value;
}

double number_argument(const std::string& name, const std::string& text) {
    double value = 0;
    // from_chars reads "inf" and "nan" as valid doubles, so the finite test is needed to keep them
    // out of the sample arithmetic.
    if (!parse_whole(text, value) || !std::isfinite(value)) throw edit_error(name + ": '" + text + "' is not a number");
    return value;
}

std::pair<int, int> range_argument(const std::string& name, const std::string& text) {
    const auto colon = text.find(':');
    int a = 0, b = 0;
    // The split is at the first colon, so "1:2:3" fails on its second half, "2:3". An empty range
    // such as 5:5 passes here; an operation that cannot use one must refuse it itself.
    if (colon == std::string::npos || !parse_whole(text.substr(0, colon), a) || !parse_whole(text.substr(colon + 1), b) ||
        a < 0 || b < a)
        throw edit_error(name + ": '" + text + "' is not a range A:B of sample indices with A <= B");
    return {a, b};
}

using action = std::function<void(dataclass&)>;

// The editor's command a button press runs.
action press(void (dataclass::*command)()) {
    return [command](dataclass& d) { (d.*command)(); };
}

// Each sample of the selection, as a level, through `change`; the result rounded and kept in range.
action on_selection_levels(std::function<double(double)> change) {
    return [change](dataclass& d) {
        // The end marker is exclusive, so equal markers change nothing. Each operation rounds to
        // whole rows, so errors add up along a chain: level 5 with gain 0.5 is stored as 3, and
        // gain 2 then makes it 6, not 5.
        for (int i = d.vmark[0]; i < d.vmark[1]; ++i) d.data[i] = clamped_row(change(level_of(d.data[i])));
    };
}

// An operation that makes a waveform of a new length: the record is refilled as a load fills
// it, and the selection becomes the whole of it.
action reshape(std::function<void(wfm_waveform&)> change) {
    return [change](dataclass& d) {
        // The change works on a copy, and the record is refilled only after the length check, so a
        // refused operation leaves the record as it was.
        wfm_waveform wave = as_wfm(d);
        change(wave);
        if (wave.samples.size() > static_cast<std::size_t>(wfm_max_length))
            throw edit_error("the result has " + std::to_string(wave.samples.size()) + " samples, over " +
                             std::to_string(wfm_max_length));
        take_wfm(d, wave);
        d.vmark[1] = d.vmark[2];
    };
}

void check_length_at_least(const wfm_waveform& wave, int needed, const std::string& what) {
    if (static_cast<int>(wave.samples.size()) < needed)
        throw edit_error(what + " is past the end of the waveform of " + std::to_string(wave.samples.size()) + " samples");
}

// The count is how many words the parser hands over, and make relies on getting exactly that many:
// the factories read a[0] without a test.
struct operation_kind {
    int arguments;
    std::function<action(const std::string& name, const std::vector<std::string>& arguments)> make;
};

operation_kind editor_command(void (dataclass::*command)()) {
    return {0, [command](const std::string&, const std::vector<std::string>&) { return press(command); }};
}

// One press of Shift wave up or dn moves the selection by one row; N presses by N.
operation_kind repeated_command(void (dataclass::*command)()) {
    return {1, [command](const std::string& name, const std::vector<std::string>& a) {
                // Parsed when the chain is built, not when it runs. Zero presses are accepted and
                // do nothing.
                const int presses = count_argument(name, a[0], 0);
                return action([command, presses](dataclass& d) {
                    for (int k = 0; k < presses; ++k) (d.*command)();
                });
            }};
}

const std::map<std::string, operation_kind, std::less<>>& operation_kinds() {
    static const std::map<std::string, operation_kind, std::less<>> kinds = {
        {"line", editor_command(&dataclass::line_button)},
        {"noise", editor_command(&dataclass::noise)},
        {"sine", editor_command(&dataclass::sine)},
        {"remove-dc", editor_command(&dataclass::remove_dc)},
        {"shift-up", repeated_command(&dataclass::shiftup)},
        {"shift-down", repeated_command(&dataclass::shiftdown)},
        {"flip-x", editor_command(&dataclass::flip_x)},
        {"flip-y", editor_command(&dataclass::flip_y)},
        {"clear", editor_command(&dataclass::clear_button)},
        {"zero-cross", editor_command(&dataclass::zero_cross)},
        {"keep-selection", editor_command(&dataclass::kill_the_rest)},
        {"gain", {1, [](const std::string& name, const std::vector<std::string>& a) {
                      // Scaling is about level 0, not row 0: level 20 with gain 1.5 becomes 30,
                      // which moves row 107 to row 97. Gain -1 on level -128 gives 128, which is
                      // kept at 127.
                      const double g = number_argument(name, a[0]);
                      return on_selection_levels([g](double level) { return level * g; });
                  }}},
        {"offset", {1, [](const std::string& name, const std::vector<std::string>& a) {
                        const double l = number_argument(name, a[0]);
                        return on_selection_levels([l](double level) { return level + l; });
                    }}},
        {"repeat", {1, [](const std::string& name, const std::vector<std::string>& a) {
                        const auto loops = static_cast<std::size_t>(count_argument(name, a[0], 1));
                        return reshape([loops](wfm_waveform& wave) {
                            // A copy is needed because inserting a vector's own range into itself
                            // is not allowed, and growing it could move the samples being read.
                            const auto one = wave.samples;
                            // Tested before anything is inserted, so a count such as 1000000000 is
                            // refused without first filling memory; the test in reshape would come
                            // too late for that.
                            if (one.size() * loops > static_cast<std::size_t>(wfm_max_length))
                                throw edit_error(std::to_string(loops) + " loops of " + std::to_string(one.size()) +
                                                 " samples are over " + std::to_string(wfm_max_length));
                            for (std::size_t k = 1; k < loops; ++k) wave.samples.insert(wave.samples.end(), one.begin(), one.end());
                        });
                    }}},
        {"crop", {1, [](const std::string& name, const std::vector<std::string>& a) {
                      const auto [from, to] = range_argument(name, a[0]);
                      if (from == to) throw edit_error(name + ": " + a[0] + " keeps no sample");
                      return reshape([from, to](wfm_waveform& wave) {
                          // The length can be checked only while running, since an earlier repeat
                          // or crop may have changed it. Testing the end is enough, as the start
                          // is never larger.
                          check_length_at_least(wave, to, "sample " + std::to_string(to));
                          // The end is exclusive: 10:20 keeps the ten samples 10 to 19.
                          wave.samples = std::vector<std::uint8_t>(wave.samples.begin() + from, wave.samples.begin() + to);
                      });
                  }}},
        {"set-header", {1, [](const std::string& name, const std::vector<std::string>& a) {
                            const std::string text = a[0];
                            if (text.size() > static_cast<std::size_t>(wfm_header_field))
                                throw edit_error(name + ": the header has " + std::to_string(text.size()) +
                                                 " characters, over " + std::to_string(wfm_header_field));
                            return action([text](dataclass& d) {
                                // Clearing first removes the rest of a longer old header. It also
                                // supplies the zeros after a shorter text, because string::copy
                                // writes no terminator.
                                std::memset(d.header, 0, sizeof d.header);
                                text.copy(d.header, wfm_header_field);
                            });
                        }}},
        {"set-clock", {1, [](const std::string& name, const std::vector<std::string>& a) {
                           static const std::map<std::string, int, std::less<>> codes = {{"high", 6}, {"medium", 0}, {"low", 2}};
                           const auto code = codes.find(a[0]);
                           if (code == codes.end()) throw edit_error(name + ": '" + a[0] + "' is not high, medium or low");
                           return action([clock = code->second](dataclass& d) { d.clock_speed = static_cast<std::int16_t>(clock); });
                       }}},
    };
    return kinds;
}

}  // namespace

std::vector<edit_operation> parse_operations(const std::vector<std::string>& words) {
    std::vector<edit_operation> operations;
    // The step depends on the operation, so it is taken at the end of the body. For "gain 2
    // flip-x", gain takes one word and moves w from 0 to 2, and flip-x takes none and moves it to
    // 3.
    for (std::size_t w = 0; w < words.size();) {
        const std::string& name = words[w];
        const auto kind = operation_kinds().find(name);
        if (kind == operation_kinds().end()) throw edit_error("unknown operation '" + name + "'");
        const auto count = static_cast<std::size_t>(kind->second.arguments);
        if (w + 1 + count > words.size()) throw edit_error(name + " needs " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
        const std::vector<std::string> arguments(words.begin() + static_cast<std::ptrdiff_t>(w + 1),
                                                 words.begin() + static_cast<std::ptrdiff_t>(w + 1 + count));
        std::string text = name;
        for (const auto& a : arguments) text += " " + a;
        // Calling make here is what reports bad arguments before any operation runs. The text,
        // such as "gain 2", is kept for error messages at run time.
        operations.push_back({text, kind->second.make(name, arguments)});
        w += 1 + count;
    }
    return operations;
}

wfm_waveform run_operations(const wfm_waveform& wave, const edit_markers& markers,
                            const std::vector<edit_operation>& operations) {
    const int n = static_cast<int>(wave.samples.size());
    // A negative second marker stands for the end of the waveform: 0 and -1 on 1000 samples select
    // 0:1000. The end is exclusive, so a marker equal to the length is accepted below.
    const int marker_2 = markers.marker_2 < 0 ? n : markers.marker_2;
    if (markers.marker_1 < 0 || marker_2 < markers.marker_1 || marker_2 > n)
        throw edit_error("--select " + std::to_string(markers.marker_1) + ":" + std::to_string(marker_2) +
                         " is outside the waveform of " + std::to_string(n) + " samples");
    if (markers.upper_level < markers.lower_level || markers.upper_level > 127 || markers.lower_level < -128)
        throw edit_error("--markers " + std::to_string(markers.upper_level) + ":" + std::to_string(markers.lower_level) +
                         " must be levels from 127 down to -128, the upper one first");

    // The user's cut buffer and undo files stay as they are; the noise starts as it does when
    // the editor starts.
    const scratch_in_memory scratch;
    // Without this, a second call in the same process would carry on the noise where the first one
    // stopped.
    restart_noise();
    const auto record = std::make_unique<dataclass>();
    take_wfm(*record, wave);
    // The markers are written after the load, so nothing the load puts into the record can replace
    // them.
    record->vmark[0] = static_cast<std::int16_t>(markers.marker_1);
    record->vmark[1] = static_cast<std::int16_t>(marker_2);
    // Levels become rows here, which reverses their order: levels 100 and -100 become rows 27 and
    // 227, so the first marker holds the smaller row.
    record->hmark[0] = static_cast<std::int16_t>(row_of(markers.upper_level));
    record->hmark[1] = static_cast<std::int16_t>(row_of(markers.lower_level));
    for (std::size_t k = 0; k < operations.size(); ++k) {
        try {
            operations[k].apply(*record);
        } catch (const edit_error& e) {
            // Adds the place in the chain, counted from 1, as in "operation 2, crop 10:5000:
            // sample 5000 is past the end of the waveform of 1000 samples". Other exceptions pass
            // through unchanged.
            throw edit_error("operation " + std::to_string(k + 1) + ", " + operations[k].text + ": " + e.what());
        }
    }
    return as_wfm(*record);
}
