#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/pulsora.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"
#include "tests/support/tool_process.h"
#include "waveform/dataclass.h"
#include "waveform/wfm_codec.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;

// Command buttons of the editor's panel.
constexpr int line = 2, add_noise = 3, sine = 4, remove_dc = 5, shift_down = 6, shift_up = 7, flip_x = 8, flip_y = 9,
              clear_range = 10, zero_cross = 12, delete_unselected = 15, load_wave = 22;

constexpr int wave_length = 600;   // short enough that the editor shows one sample a column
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
    std::vector<std::string> operations;   // for the tool
    std::vector<int> presses;              // the same in the editor
    int marker_1 = 0, marker_2 = wave_length;
    int upper_row = 64, lower_row = 192;
};

// Loads WAVE.wfm in a whole run of the editor, puts the markers where the case has them,
// presses its buttons and gives back the samples up to END.
bytes pressed_in_editor(const editor_case& c) {
    bytes result;
    auto s = past_intro();
    press_command(s, load_wave);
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
    std::vector<std::string> args = {"edit", "WAVE.wfm", "-o", "out/EDITED.wfm", "--select", selection_of(c),
                                     "--markers", markers_of(c)};
    args.insert(args.end(), c.operations.begin(), c.operations.end());
    const auto run = run_tool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const wfm_decoded edited = decode_wfm(read_file_bytes("out/EDITED.wfm"));
    EXPECT_EQ(bytes(edited.wave.samples.begin(), edited.wave.samples.end()), from_editor);
    EXPECT_FALSE(fs::exists("out/pulsora.tmp") || fs::exists("out/pulundo.tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    each_command, edit_matches_the_editor,
    testing::Values(editor_case{"line", {"line"}, {line}, 100, 300},
                    editor_case{"line_between_moved_markers", {"line"}, {line}, 150, 450, 20, 240},
                    editor_case{"line_of_one_sample", {"line"}, {line}, 200, 200},
                    editor_case{"noise", {"noise"}, {add_noise}},
                    editor_case{"noise_twice_of_a_taller_marker", {"noise", "noise"}, {add_noise, add_noise}, 50, 500, 10, 192},
                    editor_case{"sine", {"sine"}, {sine}, 100, 300},
                    editor_case{"sine_from_sample_0", {"sine"}, {sine}, 0, 217, 100, 192},
                    editor_case{"remove_dc", {"remove-dc"}, {remove_dc}, 37, 555},
                    editor_case{"shift_up_3", {"shift-up", "3"}, {shift_up, shift_up, shift_up}},
                    editor_case{"shift_down_2", {"shift-down", "2"}, {shift_down, shift_down}, 10, 590},
                    editor_case{"flip_x", {"flip-x"}, {flip_x}, 123, 457},
                    editor_case{"flip_y", {"flip-y"}, {flip_y}},
                    editor_case{"clear", {"clear"}, {clear_range}, 100, 300},
                    editor_case{"zero_cross_then_flip_y", {"zero-cross", "flip-y"}, {zero_cross, flip_y}, 100, 110},
                    editor_case{"zero_cross_over_a_flat_run", {"zero-cross", "clear"}, {zero_cross, clear_range}, 380, 400},
                    editor_case{"keep_selection", {"keep-selection"}, {delete_unselected}, 100, 300},
                    editor_case{"a_chain", {"keep-selection", "sine", "noise", "remove-dc", "flip-x"},
                                {delete_unselected, sine, add_noise, remove_dc, flip_x}, 250, 410, 30, 200}),
    [](const testing::TestParamInfo<editor_case>& param) { return param.param.name; });

}  // namespace
