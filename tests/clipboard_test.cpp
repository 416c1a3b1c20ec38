/*
 * Checks the editing commands that pass samples through files: cut, copy, paste, add, delete
 * unselected and undo. The cut buffer, pulsora.tmp, holds a decimal count followed directly by
 * that many samples; the undo file, pulundo.tmp, holds raw samples with no count. A test usually
 * fills the waveform, sets the two selection markers, runs a command, and compares samples,
 * markers and file bytes with a copy taken beforehand. The later tests put a directory or a FIFO
 * in a file's place to see which commands stop and what they report, and the last one follows such
 * a message through the running program.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "shell/pulsora.h"
#include "tests/support/harness.h"
#include "tests/support/waveform_fixture.h"
#include "waveform/dataclass.h"

namespace {

// A waveform whose every sample tells where it came from.
class clipboard : public waveform_test {
protected:
    // Neighbouring samples differ by 7 modulo 256 and the pattern repeats only after 256 samples,
    // so a shift by 200 changes every value. Table-driven tests call this again to start each row
    // from the same samples.
    void SetUp() override {
        for (int i = 0; i <= last_sample; ++i) d->data[i] = static_cast<unsigned char>(i * 7 % 256);
    }
};

TEST_F(clipboard, cut_writes_the_selection_and_closes_the_gap) {
    select(100, 300);
    const bytes before = all_samples();
    d->cut();

    const bytes file = read_file_bytes("pulsora.tmp");
    // Three digits for the count "200" plus 200 samples.
    ASSERT_EQ(file.size(), 203u);
    EXPECT_EQ(file, cut_buffer_of(bytes(before.begin() + 100, before.begin() + 300)));
    EXPECT_EQ(samples(0, 100), bytes(before.begin(), before.begin() + 100));
    EXPECT_EQ(samples(100, 32500), bytes(before.begin() + 300, before.begin() + 32700));
    EXPECT_EQ(samples(32500, 32701), bytes(201, 127));
    EXPECT_EQ(d->vmark[0], 100);
    EXPECT_EQ(d->vmark[1], 300);
}

TEST_F(clipboard, copy_of_an_empty_selection_is_the_digit_0_and_pastes_nothing) {
    select(150, 150);
    const bytes before = all_samples();
    d->copy();
    EXPECT_EQ(read_file_bytes("pulsora.tmp"), bytes{'0'});
    // Moves Marker 2 away so that the last check means something: paste has to set it to Marker 1
    // plus the 0 samples inserted, which is 150.
    d->vmark[1] = 400;
    d->paste();
    EXPECT_EQ(all_samples(), before);
    EXPECT_EQ(d->vmark[1], 150);
}

// Samples that are themselves ASCII digits follow the count directly; they must not be taken
// for more of the count.
TEST_F(clipboard, selections_starting_with_digit_bytes_round_trip) {
    // The values 48 to 57 are the digits 0 to 9. The selection {50, 1} is stored as '2', 50, 1,
    // which reads as 22 if digits are taken greedily, although only a count of 2 fits a file of
    // three bytes.
    const bytes cases[] = {{50}, {50, 1}, {48, 48}, {49, 50, 51, 52, 53, 54, 55, 56, 57, 48}, bytes(200, 50), bytes(1000, 57)};
    for (const bytes& selection : cases) {
        std::copy(selection.begin(), selection.end(), d->data + 1000);
        const bytes before = all_samples();
        select(1000, 1000 + static_cast<int>(selection.size()));
        d->copy();
        EXPECT_EQ(read_file_bytes("pulsora.tmp"), cut_buffer_of(selection));
        d->cut();
        d->paste();
        EXPECT_EQ(d->vmark[1], 1000 + static_cast<int>(selection.size())) << selection.size();
        // The last sample is left out because the round trip does not preserve it: cut drops it,
        // and paste then moves a 127 into its place.
        EXPECT_EQ(samples(0, last_sample), bytes(before.begin(), before.end() - 1)) << selection.size();
    }
}

TEST_F(clipboard, paste_inserts_at_marker_1_and_drops_what_passes_the_last_sample) {
    bytes buffer(200);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<unsigned char>(i + 1);
    // The number inserted is the smaller of 200 and 32700 - marker_1, so 32600 leaves room for 100
    // samples and 32700 for none. Samples from the marker on move up by that number, and those
    // pushed past 32700 are gone.
    struct { int marker_1, inserted; } cases[] = {{100, 200}, {0, 200}, {32500, 200}, {32600, 100}, {32700, 0}};
    for (const auto& c : cases) {
        SetUp();
        write_file_bytes("pulsora.tmp", cut_buffer_of(buffer));
        select(c.marker_1, c.marker_1);
        const bytes before = all_samples();
        d->paste();
        const int n = c.inserted, m = c.marker_1;
        EXPECT_EQ(d->vmark[1], m + n) << m;
        EXPECT_EQ(samples(0, m), bytes(before.begin(), before.begin() + m)) << m;
        EXPECT_EQ(samples(m, m + n), bytes(buffer.begin(), buffer.begin() + n)) << m;
        EXPECT_EQ(samples(m + n, last_sample + 1), bytes(before.begin() + m, before.end() - n)) << m;
    }
}

TEST_F(clipboard, paste_and_add_tiles_the_buffer_from_the_zero_line) {
    write_file_bytes("pulsora.tmp", cut_buffer_of({127, 0, 254}));
    // Each result is selection + buffer - 127, held within 0 to 255, with the three buffer samples
    // starting over after every third position. In the second row 100 + 0 - 127 becomes 0, 200 +
    // 254 - 127 = 327 becomes 255, and 255 + 127 - 127 stays 255.
    struct { bytes selection, result; } cases[] = {
        {bytes(7, 127), {127, 0, 254, 127, 0, 254, 127}},
        {{0, 100, 200, 255, 50, 128, 10}, {0, 0, 255, 255, 0, 255, 10}},
        {{5, 127, 1, 250, 126, 128, 255}, {5, 0, 128, 250, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        std::copy(c.selection.begin(), c.selection.end(), d->data + 10);
        select(10, 17);
        const bytes outside = samples(0, 10), after = samples(17, last_sample + 1);
        d->add();
        EXPECT_EQ(samples(10, 17), c.result);
        EXPECT_EQ(samples(0, 10), outside);
        EXPECT_EQ(samples(17, last_sample + 1), after);
        EXPECT_EQ(d->vmark[1], 17);
        EXPECT_EQ(read_file_bytes("pulsora.tmp"), cut_buffer_of({127, 0, 254}));
    }
}

// Files the writers never leave: only the bytes present are used, and nothing outside the
// working range is touched.
TEST_F(clipboard, damaged_or_missing_cut_buffers_use_only_the_bytes_present) {
    // In the row with a digit sample the count reads as 2007, so the '7' is lost and only 1 and 2
    // are pasted. The last row starts at 32699, where there is room for a single sample before
    // 32700, whatever the count says.
    struct { const char* what; bool exists; bytes file; int marker_1; bytes pasted; } cases[] = {
        {"no file", false, {}, 100, {}},
        {"empty file", true, {}, 100, {}},
        {"empty buffer", true, {'0'}, 100, {}},
        {"negative count", true, {'-', '5', 1, 2, 3, 4, 5}, 100, {}},
        {"no count", true, {'x', 1, 2}, 100, {}},
        {"count beyond the bytes", true, {'9', 1, 2, 3}, 100, {1, 2, 3}},
        {"file cut short", true, {'2', '0', '0', 1, 2, 3}, 100, {1, 2, 3}},
        {"file cut short, a digit sample taken for the count", true, {'2', '0', '0', '7', 1, 2}, 100, {1, 2}},
        {"bytes beyond the count", true, {'2', 1, 2, 3, 4}, 100, {1, 2}},
        {"huge count at the end", true, {'9', '9', '9', '9', '9', 1, 2, 3}, 32699, {1}},
    };
    for (const auto& c : cases) {
        SetUp();
        std::filesystem::remove("pulsora.tmp");
        if (c.exists) write_file_bytes("pulsora.tmp", c.file);
        select(c.marker_1, c.marker_1 + 5);
        const bytes before(d->data, d->data + sizeof d->data);

        d->add();
        if (c.pasted.empty()) {
            EXPECT_EQ(bytes(d->data, d->data + sizeof d->data), before) << c.what;
        }

        // add may have changed the samples, so the whole array is put back before paste is tried
        // on the same file.
        std::copy(before.begin(), before.end(), d->data);
        d->paste();
        const int n = static_cast<int>(c.pasted.size());
        // A missing file leaves Marker 2 where it was, while a file without usable samples still
        // counts as a paste of nothing and pulls it back to Marker 1.
        EXPECT_EQ(d->vmark[1], c.exists ? c.marker_1 + n : c.marker_1 + 5) << c.what;
        EXPECT_EQ(samples(c.marker_1, c.marker_1 + n), c.pasted) << c.what;
        EXPECT_EQ(bytes(d->data + last_sample + 1, d->data + sizeof d->data),
                  bytes(before.begin() + last_sample + 1, before.end()))
            << c.what;
    }
}

TEST_F(clipboard, delete_unselected_keeps_the_selection_alone_at_the_start) {
    undo_mode = 1;
    select(100, 300);
    d->vmark[2] = 700;
    const bytes before = all_samples();
    d->kill_the_rest();
    EXPECT_EQ(samples(0, 200), bytes(before.begin() + 100, before.begin() + 300));
    EXPECT_EQ(samples(200, last_sample + 1), bytes(last_sample + 1 - 200, 127));
    EXPECT_EQ(d->vmark[0], 0);
    EXPECT_EQ(d->vmark[1], 200);
    // The END marker keeps its place even though the samples before it have moved or been cleared.
    EXPECT_EQ(d->vmark[2], 700);
    EXPECT_EQ(read_file_bytes("pulsora.tmp"), cut_buffer_of(bytes(before.begin() + 100, before.begin() + 300)));
    EXPECT_EQ(read_file_bytes("pulundo.tmp"), bytes(before.begin(), before.begin() + last_sample));
}

TEST_F(clipboard, undo_restores_the_samples_before_a_sine_and_a_cut) {
    undo_mode = 1;
    select(100, 300);
    const bytes before = all_samples();
    d->sine();
    EXPECT_NE(all_samples(), before);
    d->cut();
    d->undo_button();
    // This is the state before the sine, not the one between sine and cut, so the cut must not
    // have replaced the sine's snapshot. The last sample is not part of a snapshot and stays as
    // the cut left it.
    EXPECT_EQ(samples(0, last_sample), bytes(before.begin(), before.end() - 1));
    EXPECT_EQ(d->vmark[0], 100);
    EXPECT_EQ(d->vmark[1], 300);
    // Undo again restores the same snapshot; there is no redo.
    d->clear(0, last_sample);
    d->undo_button();
    EXPECT_EQ(samples(0, last_sample), bytes(before.begin(), before.end() - 1));
}

TEST_F(clipboard, undo_snapshot_is_samples_0_to_32699_and_a_short_one_restores_what_it_holds) {
    undo_mode = 1;
    // Gives the one sample outside the snapshot a known value, so that the final check shows undo
    // leaving it alone.
    d->data[last_sample] = 9;
    d->undo();
    const bytes snapshot = read_file_bytes("pulundo.tmp");
    EXPECT_EQ(snapshot, samples(0, last_sample));

    write_file_bytes("pulundo.tmp", bytes(100, 5));
    const bytes before = all_samples();
    d->undo_button();
    EXPECT_EQ(samples(0, 100), bytes(100, 5));
    EXPECT_EQ(samples(100, last_sample + 1), bytes(before.begin() + 100, before.end()));
    EXPECT_EQ(d->data[last_sample], 9);
}

TEST_F(clipboard, nothing_is_stored_or_restored_while_undo_is_disabled) {
    undo_mode = 0;
    d->undo();
    EXPECT_FALSE(std::filesystem::exists("pulundo.tmp"));
    write_file_bytes("pulundo.tmp", bytes(last_sample, 1));
    const bytes before = all_samples();
    d->undo_button();
    EXPECT_EQ(all_samples(), before);
}

// A directory or a FIFO where the file should go makes writing impossible; what stands there
// stays as it was.
TEST_F(clipboard, an_unwritable_cut_buffer_changes_nothing_and_says_so) {
    struct { const char* what; std::string (dataclass::*operation)(); } cases[] = {
        {"Cut", &dataclass::cut},
        {"Copy", &dataclass::copy},
        {"Delete unselct", &dataclass::kill_the_rest},
        {"Flip X", &dataclass::flip_x},
    };
    // Opening a FIFO for writing in the ordinary blocking way waits until a reader appears, so a
    // command that tried it here would hang instead of failing. The FIFO round therefore tests
    // more than the directory round does.
    for (const bool fifo : {false, true}) {
        if (fifo) ASSERT_EQ(mkfifo("pulsora.tmp", 0600), 0);
        else std::filesystem::create_directory("pulsora.tmp");
        undo_mode = 1;
        for (const auto& c : cases) {
            select(100, 300);
            const bytes before = all_samples();
            EXPECT_EQ((d.get()->*c.operation)(), "Could not write the cut buffer pulsora.tmp") << c.what;
            EXPECT_EQ(all_samples(), before) << c.what << " " << fifo;
            EXPECT_EQ(d->vmark[0], 100) << c.what;
            EXPECT_EQ(d->vmark[1], 300) << c.what;
            // undo_mode is on, so a command that stored its snapshot before finding the buffer
            // unwritable would leave this file behind and overwrite an earlier, still useful one.
            EXPECT_FALSE(std::filesystem::exists("pulundo.tmp")) << c.what;
            EXPECT_EQ(std::filesystem::status("pulsora.tmp").type(),
                      fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
        }
        std::filesystem::remove_all("pulsora.tmp");
    }
}

TEST_F(clipboard, an_unwritable_undo_file_lets_the_operation_go_ahead_and_says_so) {
    undo_mode = 1;
    ASSERT_EQ(mkfifo("pulundo.tmp", 0600), 0);
    select(100, 104);
    d->data[99] = 127;
    EXPECT_EQ(d->sine(), "Undo unavailable: could not write pulundo.tmp");
    // These values show that the sine was really written. Losing undo only adds a message, whereas
    // losing the cut buffer stops the command.
    EXPECT_EQ(samples(100, 104), (bytes{64, 126, 189, 127}));
    EXPECT_TRUE(std::filesystem::is_fifo("pulundo.tmp"));
}

// The message stays through the redraw after the command while the pointer rests where it
// pressed the button, and goes at the first move, even one within the button.
TEST(clipboard_in_the_program, the_cut_buffer_message_stands_until_the_pointer_first_moves) {
    scratch_directory dir;
    std::filesystem::create_directory("pulsora.tmp");
    const char* const message = "Could not write the cut buffer pulsora.tmp";
    const button_face f = command_face(command::cut);
    auto s = past_intro();
    press_command(s, command::cut);
    // The script's calls run later, inside run_pulsora, so the lambdas that use message hold their
    // own copy of the pointer.
    s.call([=] { EXPECT_TRUE(reads_text(10, 470, message, BLACK)); });
    s.move(f.x + f.l / 2, f.y + f.h / 2);
    s.call([=] { EXPECT_TRUE(reads_text(10, 470, message, BLACK)) << "the pointer has not moved"; });
    s.move(f.x + f.l / 2 + 2, f.y + f.h / 2);
    s.call([] { EXPECT_TRUE(reads_text(10, 470, "Cuts selected area to cut/copy buffer", BLACK)); });
    s.move(300, 100);
    // The help line covers rows 468 to 479. If all 640 * 12 of its pixels are yellow, no text is
    // left on it.
    s.call([] { EXPECT_EQ(count_colour(0, 468, 639, 479, YELLOW), 640 * 12); });
    s.close();
    const auto result = run_pulsora({"pulsora"}, s);
    ASSERT_TRUE(result.ended) << result.failure;
}

}  // namespace
