/*
 * Drives one session of the program through its command buttons and checks the record, the screen
 * and the files after the presses. The test body first queues presses, keys and checks in the
 * script s; run_pulsora at the end plays them, so the lambdas run while the program does. Expected
 * samples come from a model record worked out beforehand, or from what remember() stored at an
 * earlier check. The steps form a chain in which later ones need the samples, markers and cut
 * buffer left by earlier ones, so moving a step changes what its successors should see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "shell/pulsora.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"
#include "tests/support/waveform_fixture.h"
#include "waveform/dataclass.h"

namespace {

constexpr int escape = 27;

// Valid just during a run, since the pointer is null before and after it; call this from a queued
// step, not from the test body.
const dataclass& running() { return *running_waveform(); }
bytes snapshot() { return read_file_bytes("pulundo.tmp"); }
// The undo file holds last_sample bytes, one fewer than the record, so the final sample is left
// out of the comparison.
bytes snapshot_of(const bytes& all) { return {all.begin(), all.begin() + last_sample}; }

// Recognises the pushed look by two pixels just outside the face: dark gray at the top left, white
// at the bottom right.
bool button_pushed_in(int index) {
    const button_face f = command_face(index);
    return pixel(f.x - 1, f.y - 1) == DARKGRAY && pixel(f.x + f.l + 1, f.y + f.h + 1) == WHITE;
}

// Each of the 30 command buttons pressed once in one "/u" run, in an order in which every
// command finds something to do, each followed by a check of what it did.
TEST(all_commands, each_button_does_its_own_command) {
    scratch_directory dir;

    // What the deterministic commands make of the default waveform, worked out beforehand on
    // a record of our own, with undo off so the run's files stay untouched.
    undo_mode = 0;
    auto sine_model = std::make_unique<dataclass>();
    sine_model->sine();
    const bytes sine_samples = all_samples_of(*sine_model);
    // Changes the model in place, so the plain sine is copied out before this. Samples 100 to 299
    // are the default selection.
    sine_model->remove_dc();
    const bytes centred = samples_of(*sine_model, 100, 300);

    // The state a check saw, for the next check to compare with.
    bytes before;
    std::int16_t marker_2_before = 0;
    // Has to be called inside a queued step. It captures by reference, so before and
    // marker_2_before carry the values of the run, not those at the time of queuing.
    const auto remember = [&] {
        before = all_samples_of(running());
        marker_2_before = running().vmark[1];
    };
    auto s = past_intro();

    press_command(s, command::change_header);
    wait_for_text_dialog(s, "Please enter new header text:", 57);
    s.key(escape).move(320, 200);
    s.call([] {
        EXPECT_STREQ(running().header, "(No header)");
        EXPECT_TRUE(reads_text(10, 358, "Header text: (No header)", BLACK));
        EXPECT_EQ(count_colour(0, 0, 624, 255, CYAN), 0) << "the dialog is gone";
    });

    press_command(s, command::change_clock);
    s.call([] {
        EXPECT_EQ(running().clock_speed, 2);
        EXPECT_TRUE(reads_text(320, 334, "Clock speed: Low (0.24Hz to 15.999Hz)", BLACK));
    });

    press_command(s, command::line);  // Line from (Marker 1, lower marker) to (Marker 2, upper marker)
    s.call([&] {
        const dataclass& d = running();
        EXPECT_EQ(d.data[99], 127);
        EXPECT_EQ(d.data[100], 192);
        // The line falls from row 192 to row 64 over 200 samples, so halfway it is at 128; the
        // tolerance of 1 allows for rounding. Samples 99 and 301 show that nothing outside the
        // line is touched.
        EXPECT_NEAR(d.data[200], 128, 1);
        EXPECT_NEAR(d.data[300], 64, 1);
        EXPECT_EQ(d.data[301], 127);
        for (int i = 100; i < 300; ++i) EXPECT_GE(d.data[i], d.data[i + 1]) << i;
        // The snapshot holds the state before the command, which is still the flat default.
        EXPECT_EQ(snapshot(), bytes(last_sample, 127));
        remember();
    });

    press_command(s, command::add_noise);
    s.call([&] {
        const dataclass& d = running();
        EXPECT_EQ(snapshot(), snapshot_of(before));
        int changed = 0;
        for (int i = 100; i < 300; ++i) {
            // A noise step is even and at most 62 either way. Some steps may be 0, so the test
            // asks for more than 150 changed samples out of 200, not for all of them.
            const int step = d.data[i] - before[i];
            EXPECT_TRUE(step % 2 == 0 && std::abs(step) <= 62) << i << ": " << step;
            changed += step != 0;
        }
        EXPECT_GT(changed, 150);
        // Marker 2 is exclusive here: sample 300, which the line did set, must keep its value.
        EXPECT_EQ(samples_of(d, 300, last_sample + 1), bytes(before.begin() + 300, before.end()));
        remember();
    });

    press_command(s, command::clear_range);
    s.call([&] {
        EXPECT_EQ(snapshot(), snapshot_of(before));
        // The line left sample 300 near 64, so a flat record proves that clearing reaches the
        // sample at marker 2 as well.
        EXPECT_EQ(all_samples_of(running()), bytes(last_sample + 1, 127));
    });

    press_command(s, command::sine);
    // Matches the model because the clearing has brought back the flat samples that the model
    // started from.
    s.call([&] { EXPECT_EQ(all_samples_of(running()), sine_samples); });

    press_command(s, command::remove_dc);
    s.call([&] {
        EXPECT_EQ(snapshot(), snapshot_of(sine_samples));
        EXPECT_EQ(samples_of(running(), 100, 300), centred);
    });

    bytes moved = centred;
    // Rows grow downwards, so shifting down adds 1 to a sample: 127 becomes 128.
    for (auto& v : moved) ++v;
    press_command(s, command::shift_down);
    s.call([&] { EXPECT_EQ(samples_of(running(), 100, 300), moved); });
    press_command(s, command::shift_up);
    s.call([&] { EXPECT_EQ(samples_of(running(), 100, 300), centred); });

    bytes flipped = centred;
    for (auto& v : flipped) v = static_cast<unsigned char>(255 - v);
    // Built from the flipped samples because flip_y is pressed before flip_x.
    bytes reversed(flipped.rbegin(), flipped.rend());
    press_command(s, command::flip_y);
    s.call([&] { EXPECT_EQ(samples_of(running(), 100, 300), flipped); });
    press_command(s, command::flip_x);
    s.call([&] {
        EXPECT_EQ(samples_of(running(), 100, 300), reversed);
        // flip_x leaves the selection as it was before the reversal in the cut buffer, and the
        // paste that follows relies on finding it there.
        EXPECT_EQ(read_file_bytes("pulsora.tmp"), cut_buffer_of(flipped));
    });

    press_command(s, command::paste);
    s.call([&] {
        const dataclass& d = running();
        // Paste inserts at marker 1 and pushes the old samples right by 200, so the reversed ones
        // now start at 300. The markers stay where they were.
        EXPECT_EQ(samples_of(d, 100, 300), flipped);
        EXPECT_EQ(samples_of(d, 300, 500), reversed);
        EXPECT_EQ(d.vmark[0], 100);
        EXPECT_EQ(d.vmark[1], 300);
        remember();
    });

    press_command(s, command::zero_cross);
    s.call([&] {
        // Repeats the command on a copy of the record with the earlier samples and marker 2 put
        // back. As this uses the same method, the limits of 300 and 500 check separately that the
        // marker moved to a sensible place.
        auto expected = std::make_unique<dataclass>(running());
        std::copy(before.begin(), before.end(), expected->data);
        expected->vmark[1] = marker_2_before;
        expected->zero_cross();
        const dataclass& d = running();
        EXPECT_GT(d.vmark[1], 300);
        EXPECT_LT(d.vmark[1], 500);
        EXPECT_EQ(d.vmark[1], expected->vmark[1]);
        EXPECT_EQ(all_samples_of(d), before);
        remember();
    });

    press_command(s, command::paste_and_add);  // the 200 flipped samples, tiled over the selection
    s.call([&] {
        const dataclass& d = running();
        EXPECT_EQ(d.vmark[1], marker_2_before);
        // The sum is taken about the centre 127 and clamped: 140 + 150 - 127 gives 163, while 240
        // + 200 - 127 = 313 becomes 255. Marker 2 is now beyond 300, so the buffer starts again:
        // sample 300 takes flipped[0].
        for (int i = 100; i < d.vmark[1]; ++i)
            EXPECT_EQ(d.data[i], std::clamp(before[i] + flipped[(i - 100) % 200] - 127, 0, 255)) << i;
        EXPECT_EQ(samples_of(d, d.vmark[1], last_sample + 1), bytes(before.begin() + d.vmark[1], before.end()));
        remember();
    });

    press_command(s, command::copy);
    s.call([&] {
        EXPECT_EQ(read_file_bytes("pulsora.tmp"),
                  cut_buffer_of(bytes(before.begin() + 100, before.begin() + marker_2_before)));
        EXPECT_EQ(all_samples_of(running()), before);
    });

    press_command(s, command::cut);
    s.call([&] {
        const dataclass& d = running();
        const int length = marker_2_before - 100;
        // With marker 2 at 400, for example, length is 300: old sample 400 moves to 100, and the
        // last 301 samples read 127. The old final sample is not carried along.
        EXPECT_EQ(samples_of(d, 100, last_sample - length),
                  bytes(before.begin() + marker_2_before, before.end() - 1));
        EXPECT_EQ(samples_of(d, last_sample - length, last_sample + 1), bytes(length + 1, 127));
        EXPECT_EQ(d.vmark[1], marker_2_before);
    });

    press_command(s, command::undo_action);  // back to the last snapshot, taken by Remove DC
    s.call([&] {
        EXPECT_EQ(samples_of(running(), 0, last_sample), snapshot_of(sine_samples));
        // Undo brings back samples but not markers, so marker 2 stays where the zero-cross step
        // put it.
        EXPECT_EQ(running().vmark[1], marker_2_before);
    });

    press_command(s, command::delete_unselected);
    s.call([&] {
        const dataclass& d = running();
        const int length = marker_2_before - 100;
        EXPECT_EQ(snapshot(), snapshot_of(sine_samples));
        // The kept samples move to the front and the markers move with them; the rest of the
        // record is filled with 127.
        EXPECT_EQ(d.vmark[0], 0);
        EXPECT_EQ(d.vmark[1], length);
        EXPECT_EQ(samples_of(d, 0, length), bytes(sine_samples.begin() + 100, sine_samples.begin() + marker_2_before));
        EXPECT_EQ(samples_of(d, length, last_sample + 1), bytes(last_sample + 1 - length, 127));
        remember();
    });

    press_command(s, command::zoom_in);
    s.call([] {
        // 0.5 and 1 are exact in a float, so comparing for equality is sound.
        EXPECT_EQ(running().zoom, 0.5f);
        EXPECT_TRUE(reads_text(320, 310, "Zoom factor: 0.5", BLACK));
    });
    press_command(s, command::zoom_out);
    s.call([] {
        EXPECT_EQ(running().zoom, 1.0f);
        EXPECT_TRUE(reads_text(320, 310, "Zoom factor: 1", BLACK));
    });
    press_command(s, command::scroll_right_lots);
    // The scrolls go right by 200 and 50, then left by 50 and 200, so the view ends where it
    // began.
    s.call([] { EXPECT_EQ(running().start, 200); });
    press_command(s, command::scroll_right_bit);
    s.call([] { EXPECT_EQ(running().start, 250); });
    press_command(s, command::scroll_left_bit);
    s.call([] { EXPECT_EQ(running().start, 200); });
    press_command(s, command::scroll_left_lots);
    s.call([] { EXPECT_EQ(running().start, 0); });

    // The toggles: pushed in, and the flag set.
    press_command(s, command::line_mode);
    s.call([] {
        EXPECT_EQ(running().linemode, 1);
        EXPECT_TRUE(button_pushed_in(command::line_mode));
    });
    press_command(s, command::mirror_markers);
    s.call([] {
        EXPECT_EQ(running().h_symmetry, 1);
        EXPECT_TRUE(button_pushed_in(command::mirror_markers));
    });
    press_command(s, command::snap_to_marker);
    s.call([&] {
        EXPECT_EQ(running().snap, 1);
        EXPECT_TRUE(button_pushed_in(command::snap_to_marker));
        // The last stored state; the cancelled dialogs and the final undo file are compared with
        // it.
        remember();
    });

    // Cancelling the save's header question saves nothing; cancelling the file requester
    // loads nothing.
    press_command(s, command::save_wave);
    wait_for_text_dialog(s, "Do you want to update the header text before you save?", 57);
    s.key(escape).move(320, 200);
    s.call([&] {
        EXPECT_STREQ(running().header, "(No header)");
        for (const auto& entry : std::filesystem::directory_iterator("."))
            EXPECT_NE(entry.path().extension(), ".wfm") << entry.path();
        EXPECT_EQ(count_colour(0, 0, 624, 255, CYAN), 0) << "the dialog is gone";
    });
    press_command(s, command::load_wave);
    wait_for_file_requester(s);
    s.key(escape).move(320, 200);
    s.call([&] {
        EXPECT_EQ(all_samples_of(running()), before);
        EXPECT_STREQ(running().file_name, "DEFAULT.WFM");
        EXPECT_EQ(count_colour(0, 0, 624, 255, CYAN), 0) << "the requester is gone";
    });

    press_command(s, command::quit);
    // Plays the queued steps; until this call none of the checks above has run.
    const auto result = run_pulsora({"pulsora", "/u"}, s);
    // Stops the test here if the run did not end, as the status and the undo file would then mean
    // nothing.
    ASSERT_TRUE(result.ended) << result.failure;
    EXPECT_EQ(result.status, 0);
    // Quitting writes the undo file once more, this time with the final samples and not those from
    // before a command.
    EXPECT_EQ(snapshot(), snapshot_of(before));
}

}  // namespace
