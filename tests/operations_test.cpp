/*
 * Checks the editing commands on the samples between marker 1 and marker 2. The fixture tests set
 * markers and samples on a record, call one operation and compare bytes; the later tests press the
 * same commands in the running program and read the waveform that Quit writes to pulundo.tmp. The
 * undo mode, the noise sequence and the two scratch files, pulsora.tmp and pulundo.tmp, outlive a
 * single call, so tests that depend on them set them up first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/pulsora.h"
#include "tests/support/child_process.h"
#include "tests/support/harness.h"
#include "tests/support/waveform_fixture.h"
#include "waveform/dataclass.h"
#include "waveform/noise.h"

namespace {

class operations : public waveform_test {
protected:
    // Puts `values` at `from` and selects them.
    void select_values(int from, const bytes& values) {
        std::copy(values.begin(), values.end(), d->data + from);
        // Marker 2 goes one past the last value: five values at 100 give markers 100 and 105. The
        // commands that take marker 2's own sample as well, Line and Clear range, are set up
        // without this helper.
        select(from, from + static_cast<int>(values.size()));
    }
};

// The height is the baseline minus the upper marker, and the first sample is already one step into
// the cycle, so the last one is back at the baseline. With baseline 127, marker 64 and eight
// samples, the first is 127 - 63 * sin(45 degrees) = 82.45, cut to 82. With baseline 200 the
// height is 136, and 200 + 136 is clamped to 255.
TEST_F(operations, sine_is_one_cycle_from_the_baseline_to_the_upper_marker) {
    struct { int marker_1, baseline, upper; bytes result; } cases[] = {
        {100, 127, 64, {64, 126, 189, 127}},
        {100, 127, 64, {82, 64, 82, 126, 171, 189, 171, 127}},
        {100, 200, 64, {64, 199, 255, 200}},
        {100, 127, 127, {127, 127, 127, 127}},
        {100, 64, 127, {126, 64, 1, 63}},
        // Marker 1 at 0 takes sample 0 as the baseline and overwrites it.
        {0, 200, 64, {64, 199, 255, 200}},
    };
    for (const auto& c : cases) {
        d->clear(0, last_sample);
        d->hmark[0] = static_cast<std::int16_t>(c.upper);
        // Sine reads its baseline from the sample just before marker 1, which has to be set after
        // the clear and before the call.
        d->data[c.marker_1 > 0 ? c.marker_1 - 1 : 0] = static_cast<unsigned char>(c.baseline);
        select(c.marker_1, c.marker_1 + static_cast<int>(c.result.size()));
        d->sine();
        EXPECT_EQ(selection(), c.result) << c.marker_1 << " " << c.baseline << " " << c.result.size();
    }
}

// One shift, 127 minus the mean with the fraction dropped, is added to each sample and the sum is
// clamped. For 100 and 101 it is 26.5, cut to 26, giving 126 and 127. For 0, 0, 255 the mean is 85
// and the shift 42, so 255 stays at the edge.
TEST_F(operations, remove_dc_centres_the_mean_on_the_zero_line) {
    struct { bytes before, after; } cases[] = {
        {{100, 101}, {126, 127}},
        {{100, 110}, {122, 132}},
        {{0, 0, 255}, {42, 42, 255}},
        {{255, 255, 0}, {212, 212, 0}},
        {{127}, {127}},
    };
    for (const auto& c : cases) {
        select_values(100, c.before);
        d->remove_dc();
        EXPECT_EQ(selection(), c.after);
    }
}

TEST_F(operations, one_row_moves_and_flips_keep_to_the_byte_range) {
    // The values sit at both ends of the range and around the zero line. Flip Y gives 255 - v, so
    // 127 becomes 128, while Flip X only reverses the order; the middle three results tell them
    // apart. A shift cannot be undone by its opposite at the edge, since 0 and 1 both move up to
    // 0.
    const bytes samples{0, 1, 126, 127, 128, 254, 255};
    struct { const char* what; std::function<void(dataclass&)> operation; bytes after; bool twice_restores; } cases[] = {
        {"Shift wave up", &dataclass::shiftup, {0, 0, 125, 126, 127, 253, 254}, false},
        {"Shift wave dn", &dataclass::shiftdown, {1, 2, 127, 128, 129, 255, 255}, false},
        {"Flip Y", &dataclass::flip_y, {255, 254, 129, 128, 127, 1, 0}, true},
        {"Flip X", &dataclass::flip_x, {255, 254, 128, 127, 126, 1, 0}, true},
    };
    for (const auto& c : cases) {
        d->clear(0, last_sample);
        select_values(100, samples);
        c.operation(*d);
        EXPECT_EQ(selection(), c.after) << c.what;
        // The seven samples fill 100 to 106, so 99 and 107 are the neighbours that must keep the
        // cleared value.
        EXPECT_EQ(d->data[99], 127) << c.what;
        EXPECT_EQ(d->data[107], 127) << c.what;
        if (c.twice_restores) {
            c.operation(*d);
            EXPECT_EQ(selection(), samples) << c.what;
        }
    }
}

TEST_F(operations, flip_x_leaves_the_unflipped_selection_in_the_cut_buffer) {
    select_values(100, {1, 2, 3, 50, 5});
    d->flip_x();
    // The parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(selection(), (bytes{5, 50, 3, 2, 1}));
    EXPECT_EQ(read_file_bytes("pulsora.tmp"), (bytes{'5', 1, 2, 3, 50, 5}));
    // With both markers on 200 the selection is empty; the paste moves marker 2 to the end of what
    // it put in, so the selection is then the pasted run.
    select(200, 200);
    d->paste();
    EXPECT_EQ(selection(), (bytes{1, 2, 3, 50, 5}));
}

// Flip X puts back only what it reads back whole. A cut buffer the user may write but not read
// keeps that mode when it is replaced, so the read-back after the write finds nothing.
TEST_F(operations, flip_x_changes_nothing_when_its_read_back_falls_short) {
    write_file_bytes("pulsora.tmp", {'0'});
    std::filesystem::permissions("pulsora.tmp", std::filesystem::perms::owner_write);
    select_values(100, {1, 2, 3, 50, 5});
    const std::string outcome = run_in_child(
        [&] {
            d->flip_x();
            EXPECT_EQ(selection(), (bytes{1, 2, 3, 50, 5}));
        },
        true);
    EXPECT_EQ(outcome, "");
    // The parent needs read permission itself before it can look into the file. Finding the new
    // samples in place of '0' shows that the write succeeded and that only the read-back fell
    // short.
    std::filesystem::permissions("pulsora.tmp", std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
    EXPECT_EQ(read_file_bytes("pulsora.tmp"), (bytes{'5', 1, 2, 3, 50, 5})) << "the selection was written";
}

// The line runs from the lower marker's level at marker 1 to the upper marker's level at marker 2.
// From 100 to 50 over three steps it falls by 16.67 each, giving 100, 83, 66 and 50 with fractions
// dropped. When both markers share a sample, the upper marker's level wins.
TEST_F(operations, line_and_clear_range_take_marker_2s_own_sample) {
    undo_mode = 0;
    d->hmark[0] = 50;
    d->hmark[1] = 100;
    struct { const char* what; std::function<void(dataclass&)> operation; int marker_1, marker_2; bytes result; } cases[] = {
        {"Line", &dataclass::line_button, 10, 13, {100, 83, 66, 50}},
        {"Line of one sample", &dataclass::line_button, 10, 10, {50}},
        {"Clear range", &dataclass::clear_button, 10, 13, {127, 127, 127, 127}},
        {"Clear range of one sample", &dataclass::clear_button, 10, 10, {127}},
    };
    for (const auto& c : cases) {
        // Zero is not a result of any case, so a neighbour that was written by mistake would show.
        for (int i = 0; i <= last_sample; ++i) d->data[i] = 0;
        select(c.marker_1, c.marker_2);
        c.operation(*d);
        EXPECT_EQ(bytes(d->data + c.marker_1, d->data + c.marker_2 + 1), c.result) << c.what;
        EXPECT_EQ(d->data[c.marker_1 - 1], 0) << c.what;
        EXPECT_EQ(d->data[c.marker_2 + 1], 0) << c.what;
    }
    for (int i = 0; i <= last_sample; ++i) d->data[i] = 0;
    select(100, 300);
    d->clear_button();
    // From 100 to 300 inclusive is 201 samples. Counting over the whole waveform also proves that
    // nothing outside the range was cleared.
    EXPECT_EQ(std::count(d->data, d->data + last_sample + 1, 127), 201);
    EXPECT_EQ(bytes(d->data + 100, d->data + 301), bytes(201, 127));
}

// The first sample off the zero line decides which side the search starts on; it then stops at the
// first sample on the line or beyond it. In 127, 127, 100, 90, 130 the side is set by 100 and the
// stop is 130, at 104. In 150, 160, 127, 100 it stops on 127 itself, at 102.
TEST_F(operations, move_to_0_cross_stops_on_the_other_side_or_at_the_end) {
    struct { bytes from_marker_2; int end, marker_2_after; } cases[] = {
        {{127, 127, 100, 90, 130}, 500, 104},
        {{150, 160, 127, 100}, 500, 102},
        {{100, 100, 127}, 500, 102},
        {{127, 127, 127, 127}, 102, 102},   // only the zero line up to END
        {{100, 100, 100}, 101, 101},
        {{100, 130}, 100, 100},             // at END already
        {{100, 130}, 50, 100},              // beyond END
    };
    for (const auto& c : cases) {
        d->clear(0, last_sample);
        std::copy(c.from_marker_2.begin(), c.from_marker_2.end(), d->data + 100);
        select(20, 100);
        d->vmark[2] = static_cast<std::int16_t>(c.end);
        const bytes before = all_samples();
        d->zero_cross();
        EXPECT_EQ(d->vmark[1], c.marker_2_after);
        EXPECT_EQ(d->vmark[0], 20);
        EXPECT_EQ(all_samples(), before);
    }
}

TEST_F(operations, add_noise_spans_the_upper_marker_height_and_nothing_on_the_zero_line) {
    // With the upper marker on the zero line the noise has height 0, so adding it must leave the
    // flat samples as they are.
    select_values(100, bytes(2000, 127));
    d->hmark[0] = 127;
    d->noise();
    EXPECT_EQ(selection(), bytes(2000, 127));

    // Noise of height 63 about the zero line: even steps from -62 to 62, each reached.
    restart_noise();
    // Restarting the sequence first makes the samples the same in each run, so expecting all 63
    // possible values among 2000 samples cannot fail by chance.
    d->hmark[0] = 64;
    d->noise();
    std::vector<int> seen(256);
    for (unsigned char s : selection()) ++seen[s];
    for (int v = 0; v < 256; ++v) {
        const bool possible = v >= 127 - 62 && v <= 127 + 62 && (v - 127) % 2 == 0;
        EXPECT_EQ(seen[v] > 0, possible) << v;
    }
    EXPECT_EQ(d->data[99], 127);
    EXPECT_EQ(d->data[2100], 127);

    // A marker below the zero line gives noise of the opposite sign, clamped at the edges.
    select_values(100, bytes(2000, 0));
    d->hmark[0] = 255;
    d->noise();
    // The samples start at 0 and the height is 127 - 255 = -128. Negative steps are clamped to 0,
    // which leaves even values from 0 to 128.
    for (unsigned char s : selection()) EXPECT_TRUE(s % 2 == 0 && s <= 128) << int{s};
}

// Which commands take an undo snapshot first: those write the samples they found.
TEST_F(operations, the_snapshot_taking_commands_store_the_samples_before_they_change) {
    struct { const char* what; std::function<void(dataclass&)> operation; bool snapshot; } cases[] = {
        {"Line", &dataclass::line_button, true},       {"Add Noise", &dataclass::noise, true},
        {"Sine", &dataclass::sine, true},              {"Remove DC", &dataclass::remove_dc, true},
        {"Clear range", &dataclass::clear_button, true}, {"Delete unselct", &dataclass::kill_the_rest, true},
        {"Shift wave dn", &dataclass::shiftdown, false}, {"Shift wave up", &dataclass::shiftup, false},
        {"Flip X", &dataclass::flip_x, false},         {"Flip Y", &dataclass::flip_y, false},
        {"Move to 0 cross", &dataclass::zero_cross, false}, {"Cut", &dataclass::cut, false},
        {"Copy", &dataclass::copy, false},             {"Paste", &dataclass::paste, false},
        {"Paste and add", &dataclass::add, false},
    };
    for (const int mode : {0, 1}) {
        for (const auto& c : cases) {
            undo_mode = mode;
            // Without a file from an earlier case, its existence afterwards can only come from
            // this command.
            std::filesystem::remove("pulundo.tmp");
            for (int i = 0; i <= last_sample; ++i) d->data[i] = static_cast<unsigned char>(i % 200 + 20);
            select(100, 300);
            const bytes before = all_samples();
            c.operation(*d);
            EXPECT_EQ(std::filesystem::exists("pulundo.tmp"), mode == 1 && c.snapshot) << c.what << " " << mode;
            if (mode == 1 && c.snapshot) {
                // The snapshot holds 32700 bytes, one less than the 32701 samples of the working
                // range, hence the end one short.
                EXPECT_EQ(read_file_bytes("pulundo.tmp"), bytes(before.begin(), before.end() - 1)) << c.what;
            }
        }
    }
}

// Operations on an empty selection: nothing to divide by and nothing changes.
TEST_F(operations, an_empty_selection_is_left_alone) {
    // Line and Clear range do not belong in this list: with equal markers they still write marker
    // 2's own sample.
    const std::function<void(dataclass&)> unchanged[] = {&dataclass::noise, &dataclass::sine, &dataclass::remove_dc,
                                              &dataclass::shiftdown, &dataclass::shiftup, &dataclass::flip_x,
                                              &dataclass::flip_y};
    for (int i = 0; i <= last_sample; ++i) d->data[i] = static_cast<unsigned char>(i % 256);
    select(300, 300);
    const bytes before = all_samples();
    for (const auto& operation : unchanged) {
        operation(*d);
        EXPECT_EQ(all_samples(), before);
    }
}

// Whole runs: each press goes through the panel, and Quit leaves the final waveform in the
// undo file.
bytes undo_file_after_run(const std::vector<std::string>& args, const std::vector<int>& commands) {
    auto s = past_intro();
    for (const int index : commands) press_command(s, index);
    press_command(s, command::quit);
    const auto result = run_pulsora(args, s);
    // A fatal assertion cannot be used here because the function returns a value, so a failed run
    // is recorded and the file is read all the same.
    EXPECT_TRUE(result.ended) << result.failure;
    EXPECT_EQ(result.status, 0);
    return read_file_bytes("pulundo.tmp");
}

TEST(operations_in_the_program, noise_is_the_same_sequence_after_every_start) {
    scratch_directory dir;
    dataclass expected;
    undo_mode = 0;
    restart_noise();
    expected.noise();
    const bytes expected_samples = samples_of(expected, 0, last_sample);

    const bytes first = undo_file_after_run({"pulsora"}, {command::add_noise});
    // Moves the sequence on between the runs. The second run can only match the first if the
    // program restarts the sequence itself.
    for (int i = 0; i < 1000; ++i) next_noise();
    const bytes second = undo_file_after_run({"pulsora"}, {command::add_noise});
    EXPECT_EQ(first, expected_samples);
    EXPECT_EQ(second, expected_samples);
    // Guards against two flat waveforms comparing equal: the default selection, 100 to 300, must
    // really have changed.
    EXPECT_NE(bytes(first.begin() + 100, first.begin() + 300), bytes(200, 127));

    // Twice in one run: the second press goes on with the sequence.
    dataclass twice;
    undo_mode = 0;
    restart_noise();
    twice.noise();
    twice.noise();
    const bytes twice_samples = samples_of(twice, 0, last_sample);
    EXPECT_NE(twice_samples, expected_samples);
    EXPECT_EQ(undo_file_after_run({"pulsora"}, {command::add_noise, command::add_noise}), twice_samples);
}

TEST(operations_in_the_program, a_quit_leaves_the_waveform_for_undo_in_the_next_run_with_slash_u) {
    scratch_directory dir;
    dataclass sine_wave;
    undo_mode = 0;
    sine_wave.sine();
    const bytes sine_samples = samples_of(sine_wave, 0, last_sample);

    // Without "/u" Sine takes no snapshot and Undo action does nothing.
    auto s = past_intro();
    press_command(s, command::sine);
    // This has to be looked at while the program runs, before the Quit below writes the same file.
    s.call([] { EXPECT_FALSE(std::filesystem::exists("pulundo.tmp")); });
    press_command(s, command::undo_action);
    press_command(s, command::quit);
    ASSERT_TRUE(run_pulsora({"pulsora"}, s).ended);
    EXPECT_EQ(read_file_bytes("pulundo.tmp"), sine_samples);

    // The next run starts flat; Undo action brings back the waveform of the last quit.
    EXPECT_EQ(undo_file_after_run({"pulsora", "/u"}, {command::undo_action}), sine_samples);
    // Undo does nothing without the switch, so Quit stores the flat waveform the run began with,
    // replacing the sine left by the run before.
    EXPECT_EQ(undo_file_after_run({"pulsora"}, {command::undo_action}), bytes(last_sample, 127));
}

}  // namespace
