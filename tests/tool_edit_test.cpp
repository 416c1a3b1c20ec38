#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/command_panel.h"
#include "shell/pulsora.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/dataclass.h"
#include "waveform/wfm_codec.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;

constexpr int wave_length = 600;  // short enough that the editor shows one sample a column
constexpr int vertical_strip = 260, horizontal_strip = 630;

// A waveform with something for every command to do: a sine of four cycles with a ripple,
// driven into both ends of the range, with flat runs on the zero line.
wfm_waveform test_wave() {
    wfm_waveform wave;
    wave.header = "edit test";
    wave.clock_code = 0;
    for (int i = 0; i < wave_length; ++i) {
        const double v = 127 + 140 * std::sin(2 * M_PI * i / 150) + (i * 37 % 21 - 10);
        wave.samples.push_back(static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)));
    }
    for (int i = 400; i < 420; ++i) wave.samples[static_cast<std::size_t>(i)] = 127;
    return wave;
}

struct editor_case {
    std::string name;
    std::vector<std::string> operations;  // for the tool
    std::vector<int> presses;             // the same in the editor
    int marker_1 = 0, marker_2 = wave_length;
    int upper_row = 64, lower_row = 192;
};

// Loads WAVE.wfm in a whole run of the editor, puts the markers where the case has them,
// presses its buttons and gives back the samples up to END.
bytes pressed_in_editor(const editor_case& c) {
    bytes result;
    auto s = past_intro();
    press_command(s, command::load_wave);
    wait_for_file_requester(s);
    s.click(246, 176).move(10, 300);
    // After the load Marker 1 is at 0, Marker 2 half way and every column one sample.
    s.drag(wave_length / 2, vertical_strip, c.marker_2, vertical_strip);
    s.drag(0, vertical_strip, c.marker_1, vertical_strip);
    s.drag(horizontal_strip, 64, horizontal_strip, c.upper_row);
    s.drag(horizontal_strip, 192, horizontal_strip, c.lower_row);
    s.move(10, 300).call([&] {
        const dataclass& d = *running_waveform();
        ASSERT_EQ(d.vmark[0], c.marker_1);
        ASSERT_EQ(d.vmark[1], c.marker_2);
        ASSERT_EQ(d.vmark[2], wave_length);
        ASSERT_EQ(d.hmark[0], c.upper_row);
        ASSERT_EQ(d.hmark[1], c.lower_row);
    });
    for (int button : c.presses) press_command(s, button);
    s.call([&] {
        const dataclass& d = *running_waveform();
        result.assign(d.data, d.data + d.vmark[2]);
    });
    run_program_then_close(s);
    return result;
}

std::string selection_of(const editor_case& c) { return std::to_string(c.marker_1) + ":" + std::to_string(c.marker_2); }
std::string markers_of(const editor_case& c) {
    return std::to_string(127 - c.upper_row) + ":" + std::to_string(127 - c.lower_row);
}

void PrintTo(const editor_case& c, std::ostream* os) { *os << c.name; }

class edit_matches_the_editor : public testing::TestWithParam<editor_case> {};

// The tool's edit of a file gives the samples that pressing the same buttons with the same
// markers gives in the editor.
TEST_P(edit_matches_the_editor, same_samples) {
    const editor_case& c = GetParam();
    scratch_directory dir;
    write_file_bytes("WAVE.wfm", encode_wfm(test_wave()));
    const bytes from_editor = pressed_in_editor(c);
    ASSERT_EQ(from_editor.size(), static_cast<std::size_t>(wave_length));

    fs::create_directory("out");
    // Where the case has the markers at their defaults, the tool is left to its own.
    std::vector<std::string> args = {"edit", "WAVE.wfm", "-o", "out/EDITED.wfm"};
    if (c.marker_1 != 0 || c.marker_2 != wave_length) args.insert(args.end(), {"--select", selection_of(c)});
    if (c.upper_row != 64 || c.lower_row != 192) args.insert(args.end(), {"--markers", markers_of(c)});
    args.insert(args.end(), c.operations.begin(), c.operations.end());
    const auto run = run_tool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const wfm_decoded edited = decode_wfm(read_file_bytes("out/EDITED.wfm"));
    EXPECT_EQ(bytes(edited.wave.samples.begin(), edited.wave.samples.end()), from_editor);
}

using namespace command;

// Each editor command at least once, in the tool's words and as the editor's presses (Line is
// command::line, as line alone is the graphics call).
const editor_case editor_cases[] = {
    {"line", {"line"}, {command::line}, 100, 300},
    {"line_between_moved_markers", {"line"}, {command::line}, 150, 450, 20, 240},
    {"line_of_one_sample", {"line"}, {command::line}, 200, 200},
    {"noise", {"noise"}, {add_noise}},
    {"noise_twice_of_a_taller_marker", {"noise", "noise"}, {add_noise, add_noise}, 50, 500, 10, 192},
    {"sine", {"sine"}, {sine}, 100, 300},
    {"sine_from_sample_0", {"sine"}, {sine}, 0, 217, 100, 192},
    {"remove_dc", {"remove-dc"}, {remove_dc}, 37, 555},
    {"shift_up_3", {"shift-up", "3"}, {shift_up, shift_up, shift_up}},
    {"shift_down_2", {"shift-down", "2"}, {shift_down, shift_down}, 10, 590},
    {"flip_x", {"flip-x"}, {flip_x}, 123, 457},
    {"flip_y", {"flip-y"}, {flip_y}},
    {"clear", {"clear"}, {clear_range}, 100, 300},
    {"zero_cross_then_flip_y", {"zero-cross", "flip-y"}, {zero_cross, flip_y}, 100, 110},
    {"zero_cross_over_a_flat_run", {"zero-cross", "clear"}, {zero_cross, clear_range}, 380, 400},
    {"keep_selection", {"keep-selection"}, {delete_unselected}, 100, 300},
    {"a_chain",
     {"keep-selection", "sine", "noise", "remove-dc", "flip-x"},
     {delete_unselected, sine, add_noise, remove_dc, flip_x},
     250, 410, 30, 200},
};

INSTANTIATE_TEST_SUITE_P(each_command, edit_matches_the_editor, testing::ValuesIn(editor_cases),
                         [](const testing::TestParamInfo<editor_case>& param) { return param.param.name; });

// Runs edit on WAVE.wfm into OUT.wfm; the output's waveform.
wfm_waveform edited(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"edit", "WAVE.wfm", "-o", "OUT.wfm"};
    args.insert(args.end(), more.begin(), more.end());
    const auto run = run_tool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    return decode_wfm(read_file_bytes("OUT.wfm")).wave;
}

std::vector<int> levels_of(const std::vector<std::uint8_t>& samples) {
    std::vector<int> levels;
    for (auto row : samples) levels.push_back(127 - row);
    return levels;
}

wfm_waveform wave_of_levels(const std::vector<int>& levels) {
    wfm_waveform wave;
    wave.header = "levels";
    for (int level : levels) wave.samples.push_back(static_cast<std::uint8_t>(127 - level));
    return wave;
}

// Flip X and Delete unselct go through the cut buffer, the others take undo snapshots in the
// editor; in a batch run the user's two files are neither read nor changed nor made.
TEST(tool_edit, the_users_cut_buffer_and_undo_file_stay_as_they_were) {
    scratch_directory dir;
    write_file_bytes("WAVE.wfm", encode_wfm(test_wave()));
    const std::vector<std::string> chain = {"--select", "100:200", "flip-x", "keep-selection", "sine", "clear"};
    edited(chain);
    EXPECT_FALSE(fs::exists("pulsora.tmp"));
    EXPECT_FALSE(fs::exists("pulundo.tmp"));

    const bytes buffer = {'3', 1, 2, 3}, snapshot(last_sample, 9);
    write_file_bytes("pulsora.tmp", buffer);
    write_file_bytes("pulundo.tmp", snapshot);
    const auto with_files = edited(chain);
    EXPECT_EQ(read_file_bytes("pulsora.tmp"), buffer);
    EXPECT_EQ(read_file_bytes("pulundo.tmp"), snapshot);
    fs::remove("pulsora.tmp");
    EXPECT_EQ(edited(chain).samples, with_files.samples) << "nothing was read from them";
}

TEST(tool_edit, operations_beyond_the_editor) {
    scratch_directory dir;
    const std::vector<int> levels = {-50, -20, 0, 10, 30, 0};
    write_file_bytes("WAVE.wfm", encode_wfm(wave_of_levels(levels)));
    write_file_bytes("MORE.wfm", encode_wfm(wave_of_levels({1, 2})));
    struct outcome {
        std::vector<std::string> operations;
        std::vector<int> levels;
    };
    const outcome cases[] = {
        {{"normalize"}, {-127, -51, 0, 25, 76, 0}},
        {{"gain", "3"}, {-128, -60, 0, 30, 90, 0}},
        {{"gain", "-0.5"}, {25, 10, 0, -5, -15, 0}},
        {{"offset", "100"}, {50, 80, 100, 110, 127, 100}},
        // Past the largest double, the levels still stop at the edge.
        {{"gain", "1e307"}, {-128, -128, 0, 127, 127, 0}},
        {{"offset", "-1e308", "offset", "-1e308"}, {-128, -128, -128, -128, -128, -128}},
        {{"--select", "4:end", "offset", "1"}, {-50, -20, 0, 10, 31, 1}},
        {{"shift-up", "2000000000"}, {127, 127, 127, 127, 127, 127}},
        {{"shift-down", "0"}, levels},
        {{"--select", "1:3", "offset", "-5"}, {-50, -25, -5, 10, 30, 0}},
        {{"--select", "4:6", "normalize"}, {-50, -20, 0, 10, 127, 0}},
        {{"repeat", "2"}, {-50, -20, 0, 10, 30, 0, -50, -20, 0, 10, 30, 0}},
        {{"concat", "MORE.wfm"}, {-50, -20, 0, 10, 30, 0, 1, 2}},
        {{"crop", "1:4"}, {-20, 0, 10}},
        // A change of length selects the whole result for what follows.
        {{"--select", "0:1", "crop", "2:5", "offset", "1"}, {1, 11, 31}},
        {{"repeat", "2", "crop", "4:8", "flip-x"}, {-20, -50, 0, 30}},
    };
    for (const outcome& c : cases) EXPECT_EQ(levels_of(edited(c.operations).samples), c.levels) << c.operations[0];

    const auto labelled = edited({"set-header", "Labelled", "set-clock", "low"});
    EXPECT_EQ(labelled.header.substr(0, 8), "Labelled");
    EXPECT_EQ(labelled.clock_code, 2);
    EXPECT_EQ(levels_of(labelled.samples), levels);
    const auto unchanged = edited({"flip-y", "flip-y"});
    EXPECT_EQ(unchanged.header.substr(0, 6), "levels");
    EXPECT_EQ(unchanged.clock_code, 6);
}

TEST(tool_edit, resample_keeps_a_sine_clean) {
    scratch_directory dir;
    std::vector<int> sine;
    for (int i = 0; i < 600; ++i) sine.push_back(static_cast<int>(std::lround(100 * std::sin(2 * M_PI * 3 * i / 600))));
    write_file_bytes("WAVE.wfm", encode_wfm(wave_of_levels(sine)));
    const auto levels = levels_of(edited({"resample", "250"}).samples);
    ASSERT_EQ(levels.size(), 250u);
    for (int i = 0; i < 250; ++i)
        EXPECT_NEAR(levels[static_cast<std::size_t>(i)], 100 * std::sin(2 * M_PI * 3 * i / 250), 1.0) << i;
}

TEST(tool_edit, standard_input_to_standard_output) {
    scratch_directory dir;
    const bytes wave = encode_wfm(wave_of_levels({5, -5, 7}));
    const auto run = run_tool({"edit", "-", "-o", "-", "flip-y"}, std::string(wave.begin(), wave.end()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(levels_of(decode_wfm(bytes(run.out.begin(), run.out.end())).wave.samples), (std::vector<int>{-6, 4, -8}));
}

// Each bad operation is one line, and the file that was there stays: exit 2 for words that are
// wrong whatever the file, 1 for what the file or another file makes impossible.
TEST(tool_edit, bad_operations_say_what_and_write_nothing) {
    scratch_directory dir;
    write_file_bytes("WAVE.wfm", encode_wfm(test_wave()));
    bytes short_file = encode_wfm(test_wave());
    short_file.resize(100);
    write_file_bytes("SHORT.wfm", short_file);
    struct bad {
        std::vector<std::string> args;
        std::string message;
        int status;
    };
    const bad cases[] = {
        {{"fliip-x"}, "edit: unknown operation 'fliip-x'\n", 2},
        {{"flip-x", "shift-up"}, "edit: shift-up needs an argument\n", 2},
        {{"shift-up", "x"}, "edit: shift-up: 'x' is not a whole number of at least 0\n", 2},
        {{"shift-down", "-2"}, "edit: shift-down: '-2' is not a whole number of at least 0\n", 2},
        {{"gain", "abc"}, "edit: gain: 'abc' is not a number\n", 2},
        {{"offset", "inf"}, "edit: offset: 'inf' is not a number\n", 2},
        {{"repeat", "0"}, "edit: repeat: '0' is not a whole number of at least 1\n", 2},
        {{"flip-y", "repeat", "100"},
         "edit: operation 2, repeat 100: the result would have 60000 samples, over 32700\n", 1},
        {{"crop", "9:3"}, "edit: crop: '9:3' is not a range A:B of samples with 0 <= A < B\n", 2},
        {{"crop", "5:700"}, "edit: operation 1, crop 5:700: the waveform has only 600 samples\n", 1},
        {{"resample", "40000"}, "edit: resample: the result would have 40000 samples, over 32700\n", 2},
        {{"concat", "MISSING.wfm"}, "edit: concat: MISSING.wfm: No such file or directory\n", 1},
        {{"concat", "SHORT.wfm"}, "edit: concat: SHORT.wfm: holds 36 of its 600 samples\n", 1},
        {{"concat", "."}, "edit: concat: .: Is a directory\n", 1},
        {{"concat", "-", "concat", "-"}, "edit: concat -: standard input is read once, and is taken already\n", 2},
        {{"set-clock", "fast"}, "edit: set-clock: unknown clock 'fast': use high, medium or low\n", 2},
        {{"set-header", std::string(59, 'h')}, "edit: set-header: the header has 59 characters; a header holds 58\n",
         1},
        {{"--select", "10:700", "flip-y"}, "edit: --select 10:700 is not within the waveform's 600 samples\n", 1},
        {{"--markers", "10:50", "line"},
         "edit: --markers 10:50: levels from 127 down to -128 are needed, the upper one first\n", 1},
        {{"--markers", "130:0", "line"},
         "edit: --markers 130:0: levels from 127 down to -128 are needed, the upper one first\n", 1},
    };
    const bytes old_file = {1, 2, 3};
    write_file_bytes("OUT.wfm", old_file);
    for (const bad& c : cases) {
        std::vector<std::string> args = {"edit", "WAVE.wfm", "-o", "OUT.wfm"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = run_tool(args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(read_file_bytes("OUT.wfm"), old_file) << c.message;
    }
    const auto bad_input = run_tool({"edit", "SHORT.wfm", "-o", "NEW.wfm", "flip-y"});
    EXPECT_EQ(bad_input.status, 1);
    EXPECT_EQ(bad_input.err, "edit: SHORT.wfm: holds 36 of its 600 samples\n");
    EXPECT_FALSE(fs::exists("NEW.wfm"));
}

}  // namespace
