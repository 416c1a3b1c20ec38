/*
 * Turns command-line words into operations and runs them in order on one editor record.
 * parse_operations looks each name up in a table whose entries make a function from the argument;
 * run_operations fills the record, sets its markers and calls those functions, so samples and
 * selection carry over from one operation to the next. Some call the editor's own methods, some
 * map the levels of the selection, some rebuild the waveform at a new length, and some set a
 * field. What can be judged from the words alone fails while parsing; what depends on the
 * waveform's length fails while running.
 */
#include "cli/commands/edit_chain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "cli/inputs/input_file.h"
#include "cli/signal/loop_length.h"
#include "cli/signal/loop_resampling.h"
#include "cli/signal/sample_scaling.h"
#include "cli/tool_error.h"
#include "cli/units_text.h"
#include "cli/wfm_header.h"
#include "waveform/dataclass.h"
#include "waveform/noise.h"
#include "waveform/record_wfm.h"
#include "waveform/scratch_store.h"

namespace {

// A number below least gets the same error as text that is no number: "0" is refused for repeat,
// where least is 1, and accepted for shift-up, where it is 0.
int count_argument(const std::string& text, int least) {
    int value = 0;
    if (!parse_all_of(text, value) || value < least)
        throw usage_error("'" + text + "' is not a whole number of at least " + std::to_string(least));
    return value;
}

double number_argument(const std::string& text) {
    double value = 0;
    // Infinity is refused because infinity times level 0 is NaN, and std::clamp passes NaN through
    // unchanged.
    if (!parse_all_of(text, value) || !std::isfinite(value)) throw usage_error("'" + text + "' is not a number");
    return value;
}

std::string too_long(std::size_t length) {
    return "the result would have " + std::to_string(length) + " samples, over " + std::to_string(wfm_max_length);
}

using action = std::function<void(dataclass&)>;

// The selection's samples as levels, and back; `to_samples` says how the levels become rows.
action on_selection_levels(std::function<std::vector<std::uint8_t>(const std::vector<double>&)> to_samples) {
    // The selection is half open, vmark[0] up to but not including vmark[1], and is read when the
    // action runs, so it follows earlier operations. to_samples must return one row for each level
    // it is given: the copy writes whatever it returns from vmark[0] on, and extra rows would land
    // beyond the selection.
    return [to_samples](dataclass& d) {
        std::vector<double> levels;
        for (int i = d.vmark[0]; i < d.vmark[1]; ++i) levels.push_back(level_of_row(d.data[i]));
        const auto rows = to_samples(levels);
        std::copy(rows.begin(), rows.end(), d.data + d.vmark[0]);
    };
}

// Levels rounded and kept within the range, as the editor's own operations keep theirs. A gain
// may carry a level past the largest double, to infinity: the edge is where it stops too.
std::vector<std::uint8_t> clamped_levels(std::vector<double> levels) {
    // Level 100 with gain 1.5 becomes 150 and is held at 127.
    for (double& level : levels) level = std::clamp(level, -128.0, 127.0);
    scaling_options exact;
    exact.scale = scale_mode::exact;
    exact.clip = true;
    return scale_to_samples(levels, exact, [](std::size_t i) { return "sample " + std::to_string(i); });
}

action on_each_level(std::function<double(double)> change) {
    return on_selection_levels([change](const std::vector<double>& levels) {
        std::vector<double> changed(levels.size());
        std::transform(levels.begin(), levels.end(), changed.begin(), change);
        return clamped_levels(changed);
    });
}

// An operation that makes a waveform of a new length: the record is refilled as a load fills
// it, and the selection becomes the whole of it.
action reshape(std::function<void(std::vector<std::uint8_t>&)> change) {
    // The change is made on a copy, so when it throws, for a result that is too long say, the
    // record still holds the waveform it had.
    return [change](dataclass& d) {
        wfm_waveform wave = as_wfm(d);
        change(wave.samples);
        take_wfm(d, wave);
        // This must follow take_wfm, so that the end copied from vmark[2] is that of the new
        // waveform.
        d.vmark[1] = d.vmark[2];
    };
}

// The argument count tells parse_operations whether to take the next word. make runs while the
// chain is parsed and can reject the argument there; the action it returns runs later. With a
// count of 0, make is handed an empty string and ignores it.
struct operation_kind {
    int arguments;  // 0 or 1
    std::function<action(const std::string& argument)> make;
};

// The editor's command that a button press runs, with no argument. What a command returns is
// why the cut buffer or undo file could not be written, which cannot happen in memory.
template <class result>
operation_kind press(result (dataclass::*command)()) {
    return {0, [command](const std::string&) { return action([command](dataclass& d) { (d.*command)(); }); }};
}

// One press of Shift wave up or dn moves the selection by one row; N presses by N. After 255
// presses every sample stands at the edge, so more change nothing and are not made.
operation_kind presses(void (dataclass::*command)()) {
    return {1, [command](const std::string& argument) {
                // Zero is accepted and makes no press. The count is read here and not inside the
                // action, so a bad one stops the chain before any operation runs.
                const int count = std::min(count_argument(argument, 0), 255);
                return action([command, count](dataclass& d) {
                    for (int k = 0; k < count; ++k) (d.*command)();
                });
            }};
}

// The scaling sees the selected levels alone, so peaks outside the selection have no influence on
// it and stay as they are.
action normalize(const std::string&) {
    return on_selection_levels([](const std::vector<double>& levels) {
        scaling_options center;
        center.scale = scale_mode::center;
        return scale_to_samples(levels, center, {});
    });
}

// Scales about level 0, which stays put: gain 0.5 takes -40 to -20. A negative factor turns the
// wave over, and gain -1 takes -128 to 128, which is held at 127.
action gain(const std::string& argument) {
    const double factor = number_argument(argument);
    return on_each_level([factor](double level) { return level * factor; });
}

action offset(const std::string& argument) {
    const double shift = number_argument(argument);
    return on_each_level([shift](double level) { return level + shift; });
}

// The length can be checked only when the action runs, since earlier operations may have changed
// it. Repeating 8 samples 3 times checks for 24, then appends two copies to the one already there.
action repeat(const std::string& argument) {
    const auto loops = static_cast<std::size_t>(count_argument(argument, 1));
    return reshape([loops](std::vector<std::uint8_t>& samples) {
        if (samples.size() * loops > static_cast<std::size_t>(wfm_max_length))
            throw bad_input(too_long(samples.size() * loops));
        // A separate copy is needed because inserting a vector's own range into itself is not
        // allowed: growing it invalidates the iterators being read.
        const auto one = samples;
        // The empty test ends the loop at once for an empty waveform, which passes the length
        // check with any count and would otherwise spin through up to two billion empty inserts.
        for (std::size_t k = 1; k < loops && !one.empty(); ++k) samples.insert(samples.end(), one.begin(), one.end());
    });
}

// Only the samples of the second file are kept; the record keeps its own header and clock code.
// They are captured by value, so the action does not need the file again.
action concat(const std::string& path) {
    const auto more = read_wfm_input(path).samples;
    return reshape([more](std::vector<std::uint8_t>& samples) {
        if (samples.size() + more.size() > static_cast<std::size_t>(wfm_max_length))
            throw bad_input(too_long(samples.size() + more.size()));
        samples.insert(samples.end(), more.begin(), more.end());
    });
}

// B is exclusive: crop 10:20 keeps the ten samples 10 to 19. As A must be below B, the result has
// at least one sample.
action crop(const std::string& argument) {
    int from = 0, to = 0;
    if (!parse_number_pair(argument, from, to) || from < 0 || to <= from)
        throw usage_error("'" + argument + "' is not a range A:B of samples with 0 <= A < B");
    return reshape([from, to](std::vector<std::uint8_t>& samples) {
        if (static_cast<std::size_t>(to) > samples.size())
            throw bad_input("the waveform has only " + std::to_string(samples.size()) + " samples");
        // The new vector is complete before it replaces the old one, whose elements it is copied
        // from.
        samples = std::vector<std::uint8_t>(samples.begin() + from, samples.begin() + to);
    });
}

action resample(const std::string& argument) {
    const auto length = static_cast<std::size_t>(count_argument(argument, 1));
    // Here the length of the result is the argument itself, so unlike repeat and concat the limit
    // is checked while parsing.
    if (length > static_cast<std::size_t>(wfm_max_length)) throw usage_error(too_long(length));
    return reshape([length](std::vector<std::uint8_t>& samples) {
        if (samples.empty()) throw bad_input("the waveform has no samples");
        std::vector<double> levels(samples.size());
        std::transform(samples.begin(), samples.end(), levels.begin(),
                       [](std::uint8_t row) { return level_of_row(row); });
        samples = clamped_levels(resample_loop(levels, length));
    });
}

action set_header(const std::string& text) {
    const std::string header = checked_header(text, "edit", "the header");
    return [header](dataclass& d) {
        // The field is cleared first because std::string::copy adds no terminator: without this, a
        // header shorter than the old one would be followed by the old one's tail.
        std::memset(d.header, 0, sizeof d.header);
        header.copy(d.header, wfm_header_field);
    };
}

// Changes the code alone; the samples are not resampled to suit the new clock.
action set_clock(const std::string& name) {
    const int code = clock_code_named(name);
    return [code](dataclass& d) { d.clock_speed = static_cast<std::int16_t>(code); };
}

operation_kind with_argument(action (*make)(const std::string&)) { return {1, make}; }

// The table is built on first use and lives until the program ends, which lets parse_operations
// hold references to its entries.
const std::map<std::string, operation_kind, std::less<>>& operation_kinds() {
    static const std::map<std::string, operation_kind, std::less<>> kinds = {
        {"line", press(&dataclass::line_button)},
        {"noise", press(&dataclass::noise)},
        {"sine", press(&dataclass::sine)},
        {"remove-dc", press(&dataclass::remove_dc)},
        {"shift-up", presses(&dataclass::shiftup)},
        {"shift-down", presses(&dataclass::shiftdown)},
        {"flip-x", press(&dataclass::flip_x)},
        {"flip-y", press(&dataclass::flip_y)},
        {"clear", press(&dataclass::clear_button)},
        {"zero-cross", press(&dataclass::zero_cross)},
        {"delete-unselected", press(&dataclass::kill_the_rest)},
        {"keep-selection", press(&dataclass::kill_the_rest)},  // its first name
        {"normalize", {0, normalize}},
        {"gain", with_argument(gain)},
        {"offset", with_argument(offset)},
        {"repeat", with_argument(repeat)},
        {"concat", with_argument(concat)},
        {"crop", with_argument(crop)},
        {"resample", with_argument(resample)},
        {"set-header", with_argument(set_header)},
        {"set-clock", with_argument(set_clock)},
    };
    return kinds;
}

}  // namespace

// The split is at the first colon from index 1, so "-5:7" gives -5 and 7, while ":7" has no colon
// to find and fails. A may already be overwritten when B turns out bad, so use the two numbers
// only after true.
bool parse_number_pair(const std::string& text, int& a, int& b) {
    const auto colon = text.find(':', 1);  // a leading '-' belongs to A
    return colon != std::string::npos && parse_all_of(text.substr(0, colon), a) &&
           parse_all_of(text.substr(colon + 1), b);
}

bool parse_selection(const std::string& text, int& marker_1, int& marker_2) {
    int to = 0;
    if (text.ends_with(":end")) {
        to = -1;
        // Drops the four characters of ":end", so "10:end" gives 10 and -1.
        if (!parse_all_of(text.substr(0, text.size() - 4), marker_1)) return false;
    } else if (!parse_number_pair(text, marker_1, to) || to < marker_1) {
        return false;
    }
    // A -1 that reaches a caller with true stands for the end: a typed -1 passes the test above
    // only with a negative marker_1, which the return refuses.
    marker_2 = to;
    return marker_1 >= 0;
}

std::vector<edit_operation> parse_operations(const std::vector<std::string>& words, bool standard_input_taken) {
    // The whole chain is checked as words before any operation is made, which may read a file.
    struct named_operation {
        // Refers to the entry in the static table, so nothing is copied and the reference stays
        // good for the whole loop below.
        const operation_kind& kind;
        std::string name, argument;
    };
    std::vector<named_operation> chain;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::string& name = words[w];
        const auto kind = operation_kinds().find(name);
        if (kind == operation_kinds().end()) throw usage_error("unknown operation '" + name + "'");
        std::string argument;
        if (kind->second.arguments == 1) {
            // The next word is taken as the argument whatever it says: in "gain sine", sine is the
            // argument, and is refused later as not a number.
            if (++w == words.size()) throw usage_error(name + " needs an argument");
            argument = words[w];
            // std::exchange returns the old flag and sets it, so the first "concat -" passes and
            // marks standard input as taken, and a second one is refused.
            if (name == "concat" && argument == "-" && std::exchange(standard_input_taken, true))
                throw usage_error("concat -: standard input is read once, and is taken already");
        }
        chain.push_back({kind->second, name, argument});
    }
    std::vector<edit_operation> operations;
    for (const auto& [kind, name, argument] : chain) {
        try {
            operations.push_back({kind.arguments ? name + " " + argument : name, kind.make(argument)});
        } catch (const tool_error& error) {
            // Puts the operation's name in front but keeps the exit code, so a bad argument and an
            // unreadable concat file keep the status each was raised with.
            throw tool_error(name + ": " + error.what(), error.exit_code);
        }
    }
    return operations;
}

wfm_waveform run_operations(const wfm_waveform& wave, const edit_markers& markers,
                            const std::vector<edit_operation>& operations) {
    const int n = static_cast<int>(wave.samples.size());
    const int marker_2 = markers.marker_2 < 0 ? n : markers.marker_2;
    // Equal markers pass, giving an empty selection, and B may equal the length: with 100 samples,
    // 20:100 is accepted and 20:101 is not.
    if (markers.marker_1 < 0 || marker_2 < markers.marker_1 || marker_2 > n)
        throw bad_input("--select " + std::to_string(markers.marker_1) + ":" + std::to_string(marker_2) +
                        " is not within the waveform's " + std::to_string(n) + " samples");
    if (markers.upper_level < markers.lower_level || markers.upper_level > 127 || markers.lower_level < -128)
        throw bad_input("--markers " + std::to_string(markers.upper_level) + ":" + std::to_string(markers.lower_level) +
                        ": levels from 127 down to -128 are needed, the upper one first");

    // The user's cut buffer and undo files stay as they are, and the noise starts where it
    // starts when the editor starts.
    const scratch_in_memory scratch;
    // Restarting the noise makes the same chain on the same input give the same samples on every
    // call.
    restart_noise();
    const auto record = std::make_unique<dataclass>();
    take_wfm(*record, wave);
    // Set after take_wfm, so that the caller's selection stands whatever the fill leaves in the
    // markers. The checks above have already bounded both values by the waveform's length.
    record->vmark[0] = static_cast<std::int16_t>(markers.marker_1);
    record->vmark[1] = static_cast<std::int16_t>(marker_2);
    // The record keeps its horizontal markers as rows, so the levels are converted here.
    record->hmark[0] = row_of_level(markers.upper_level);
    record->hmark[1] = row_of_level(markers.lower_level);
    for (std::size_t k = 0; k < operations.size(); ++k) {
        try {
            operations[k].apply(*record);
        } catch (const tool_error& error) {
            // Operations are numbered from 1, as in "operation 2, crop 0:500: the waveform has
            // only 300 samples". The number tells apart two operations with the same text.
            throw bad_input("operation " + std::to_string(k + 1) + ", " + operations[k].text + ": " + error.what());
        }
    }
    return as_wfm(*record);
}
