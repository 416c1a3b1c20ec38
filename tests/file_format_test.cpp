/*
 * Checks the WFM file format from both sides: files that save writes are compared byte by byte,
 * and files assembled by hand are given to load, including short, empty and overlong ones. A file
 * is a 58-byte header, three little-endian words for length, clock and reserved, the samples
 * stored as 255 minus their value, and one closing zero byte. Some tests call the waveform
 * directly with its dialogs scripted, others go through the whole program to cover the order of
 * the questions and the failure report. Files are named relative to the current directory, so a
 * test enters its scratch directory before it reads or writes any.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"
#include "waveform/dataclass.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;

constexpr int enter = 13, escape = 27;

// A WFM file's bytes: the head as given, then `stored` (already upside down) as the samples.
bytes wfm_image(const std::string& header58, int length, int clock, int reserved, const bytes& stored) {
    // A header longer than 58 bytes is cut by the resize and a shorter one is padded with spaces,
    // so the words that follow start at offset 58 either way.
    bytes image(header58.begin(), header58.end());
    image.resize(58, ' ');
    // Low byte first: 300 is 0x012C and goes in as 2C 01. Anything above 16 bits is dropped.
    for (int word : {length, clock, reserved}) {
        image.push_back(static_cast<unsigned char>(word & 0xFF));
        image.push_back(static_cast<unsigned char>(word >> 8 & 0xFF));
    }
    // The samples are not checked against length, which lets tests build files that are cut short.
    // The closing zero byte is not added here; a caller who wants it puts it at the end of stored.
    image.insert(image.end(), stored.begin(), stored.end());
    return image;
}

// Saves `wave` through its file-name dialog, typing `name` over the offered one.
void save_as(dataclass& wave, const std::string& name) {
    // The script is complete before save() starts, because save() does not return until its dialog
    // has been answered.
    headless::script s;
    wait_for_text_dialog(s, "Enter file name:", 8);
    replace_text(s, name);
    const auto result = run_alone([&] { wave.save(); }, s);
    EXPECT_TRUE(result.ended) << result.failure;
}

void expect_markers(const dataclass& wave, int marker_1, int marker_2, int end) {
    EXPECT_EQ(wave.vmark[0], marker_1);
    EXPECT_EQ(wave.vmark[1], marker_2);
    EXPECT_EQ(wave.vmark[2], end);
}

// The files of the current directory, less the program's own two temporary files.
std::vector<std::string> files_here() {
    std::vector<std::string> names;
    // The iteration order is unspecified, so the result can be compared directly just when it
    // holds at most one name, as in the tests here.
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name != "pulundo.tmp" && name != "pulsora.tmp") names.push_back(name);
    }
    return names;
}

TEST(file_format, exact_bytes_and_round_trip) {
    scratch_directory dir;
    dataclass wave;
    std::snprintf(wave.header, sizeof wave.header, "Test wave");
    wave.vmark[0] = 10;
    wave.vmark[1] = 20;
    wave.vmark[2] = 300;
    // The product wraps at 256, which spreads the values over the whole byte range. The first four
    // samples are then set by hand to the extremes and to the two line-end codes.
    for (int i = 0; i < 300; ++i) wave.data[i] = static_cast<std::uint8_t>(i * 7);
    wave.data[0] = 0;
    wave.data[1] = 255;
    wave.data[2] = 255 - 10;  // stored as a line feed
    wave.data[3] = 255 - 13;  // stored as a carriage return
    wave.data[300] = 3;       // the END marker's own sample is not saved
    save_as(wave, "KNOWN");
    EXPECT_STREQ(wave.file_name, "KNOWN.wfm");

    bytes expected(58, ' ');
    std::memcpy(expected.data(), "Test wave", 9);
    // Length 300 as 2C 01, then clock 6 and reserved 1.
    for (unsigned char b : {0x2C, 0x01, 0x06, 0x00, 0x01, 0x00}) expected.push_back(b);
    for (int i = 0; i < 300; ++i) expected.push_back(static_cast<unsigned char>(255 - wave.data[i]));
    // The closing byte is zero and not 255 - 3 = 252, which is what the sample at the END marker
    // would have given.
    expected.push_back(0x00);
    const bytes file = read_file_bytes("KNOWN.wfm");
    // 58 header bytes, 6 for the words, 300 samples and the closing byte make 365. This is an
    // ASSERT because the checks below index into the file.
    ASSERT_EQ(file.size(), 365u);
    EXPECT_EQ(file, expected);
    EXPECT_EQ(file[64], 255);
    EXPECT_EQ(file[65], 0);
    // Bytes 10 and 13 are the ones a newline translation would alter or drop, so they are checked
    // by name.
    EXPECT_EQ(file[66], 10);
    EXPECT_EQ(file[67], 13);

    dataclass back;
    // The target is made dirty first, inside and beyond the loaded range, to show that load
    // replaces or resets these values instead of finding defaults in place.
    back.data[5] = 1;
    back.data[400] = 1;
    back.zoom = 8;
    back.start = 900;
    back.hmark[0] = 30;
    back.load("KNOWN.wfm");
    for (int i = 0; i < 300; ++i) ASSERT_EQ(back.data[i], wave.data[i]) << i;
    for (int i = 300; i <= last_sample; ++i) ASSERT_EQ(back.data[i], 127) << i;
    // Marker positions are not in the file: 10 and 20 are lost, and load sets Marker 1 to 0,
    // Marker 2 to half the length and END to the length, here 300.
    expect_markers(back, 0, 150, 300);
    EXPECT_EQ(back.clock_speed, 6);
    EXPECT_EQ(back.reserved, 1);
    // The padding stays part of the loaded header: 9 characters and 49 spaces.
    EXPECT_EQ(std::string(back.header), "Test wave" + std::string(49, ' '));
    EXPECT_STREQ(back.file_name, "KNOWN.wfm");
    EXPECT_EQ(back.zoom, 1.0f);
    EXPECT_EQ(back.start, 0);
    EXPECT_EQ(back.hmark[0], 30) << "horizontal markers are not stored";
}

TEST(file_format, header_field) {
    const std::string exact(58, 'h');
    struct case_ {
        std::string header, field, loaded;
    } const cases[] = {
        {exact, exact, exact},
        {exact + "!", exact, exact},
        {"line one\nline two", "line one\nline two" + std::string(41, ' '), "line one\nline two" + std::string(41, ' ')},
        {"", std::string(58, ' '), std::string(58, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        scratch_directory dir;
        dataclass wave;
        // The text goes through "%s" so that a percent sign in a header could not be taken as a
        // format.
        std::snprintf(wave.header, sizeof wave.header, "%s", c.header.c_str());
        save_as(wave, "HEAD");
        const bytes file = read_file_bytes("HEAD.wfm");
        // The default END marker is at 500, so the size is 58 + 6 + 500 + 1.
        ASSERT_EQ(file.size(), 565u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 58), c.field);
        dataclass back;
        back.load("HEAD.wfm");
        EXPECT_EQ(std::string(back.header), c.loaded);
    }
}

TEST(file_format, empty_waveform_is_65_bytes) {
    scratch_directory dir;
    dataclass wave;
    wave.vmark[0] = wave.vmark[1] = wave.vmark[2] = 0;
    wave.clock_speed = 2;
    // With END at 0 this sample is not part of the waveform, so the 5 must not appear in the file.
    wave.data[0] = 5;
    save_as(wave, "EMPTY");
    const bytes file = read_file_bytes("EMPTY.wfm");
    ASSERT_EQ(file.size(), 65u);
    // Length 0, clock 2, reserved 1 and the closing byte. The extra parentheses keep the
    // preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(bytes(file.begin() + 58, file.end()), (bytes{0, 0, 2, 0, 1, 0, 0}));

    dataclass back;
    back.data[0] = 9;
    back.load("EMPTY.wfm");
    // Starts at 0 so that it also covers the 9 put there before loading.
    for (int i = 0; i <= last_sample; ++i) ASSERT_EQ(back.data[i], 127) << i;
    expect_markers(back, 0, 0, 0);
    EXPECT_EQ(back.clock_speed, 2);
    EXPECT_EQ(back.zoom, 1.0f);
}

TEST(file_format, fields_are_little_endian_words) {
    scratch_directory dir;
    write_file_bytes("W.wfm", wfm_image("x", 2, 0xFFFF, 0x1234, {1, 2, 0}));
    dataclass back;
    back.load("W.wfm");
    // The clock word is signed, so FF FF reads as -1.
    EXPECT_EQ(back.clock_speed, -1);
    EXPECT_EQ(back.reserved, 0x1234);
    EXPECT_EQ(back.data[0], 254);
    EXPECT_EQ(back.data[1], 253);
}

TEST(file_format, header_stops_at_a_zero_byte) {
    scratch_directory dir;
    // The explicit count of 5 keeps the zero byte and what follows it; without it the string would
    // end at "ab".
    write_file_bytes("Z.wfm", wfm_image(std::string("ab\0cd", 5), 0, 6, 1, {0}));
    dataclass back;
    back.load("Z.wfm");
    EXPECT_STREQ(back.header, "ab");
}

TEST(file_format, a_file_cut_short_repeats_its_last_sample) {
    struct case_ {
        const char* what;
        bytes stored;
        std::vector<int> samples;
    } const cases[] = {
        {"three of ten samples", {255 - 20, 255 - 30, 255 - 40}, {20, 30, 40, 40, 40, 40, 40, 40, 40, 40}},
        {"no sample at all", {}, {127, 127, 127, 127, 127, 127, 127, 127, 127, 127}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_directory dir;
        write_file_bytes("CUT.wfm", wfm_image("cut", 10, 6, 1, c.stored));
        dataclass back;
        // Sample 10 is the first one past the declared length, and it must be reset to 127 and not
        // take part in the repetition.
        back.data[10] = 0;
        back.load("CUT.wfm");
        for (int i = 0; i < 10; ++i) EXPECT_EQ(back.data[i], c.samples[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(back.data[10], 127);
        // The markers follow the declared length of 10, not the number of samples found.
        expect_markers(back, 0, 5, 10);
    }
}

// A file that cannot be used leaves the waveform as it was; only the name and the view change.
TEST(file_format, unusable_files_change_only_the_name_and_the_view) {
    bytes inside_head = wfm_image("short", 10, 6, 1, {});
    // The head is 64 bytes; 61 leaves the length word and half of the clock word, so a reader that
    // used its fields as they came in would show up below.
    inside_head.resize(61);
    struct case_ {
        const char* what;
        bool present;
        bytes image;
    } const cases[] = {
        {"missing", false, {}},
        {"ends inside its head", true, inside_head},
        {"empty", true, {}},
        {"length 32701", true, wfm_image("long", 32701, 6, 1, bytes(32702, 0))},
        {"length 65535", true, wfm_image("long", 65535, 6, 1, bytes(100, 0))},
    };
    // The overlong file of 32701 samples is complete, down to its closing byte, so it can be
    // refused for its length alone; 32700 is the highest length that fits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_directory dir;
        if (c.present) write_file_bytes("BAD.wfm", c.image);
        dataclass wave;
        std::snprintf(wave.header, sizeof wave.header, "keep");
        // Fields are given values that differ from the defaults, so that neither a partial load
        // nor a reset could pass for an unchanged waveform.
        wave.data[0] = 1;
        wave.data[32700] = 2;
        wave.vmark[0] = 1;
        wave.vmark[1] = 2;
        wave.vmark[2] = 3000;
        wave.clock_speed = 0;
        wave.zoom = 0.5f;
        wave.start = 700;
        wave.load("BAD.wfm");
        EXPECT_STREQ(wave.file_name, "BAD.wfm");
        EXPECT_STREQ(wave.header, "keep");
        EXPECT_EQ(wave.data[0], 1);
        EXPECT_EQ(wave.data[1], 127);
        EXPECT_EQ(wave.data[32700], 2);
        expect_markers(wave, 1, 2, 3000);
        EXPECT_EQ(wave.clock_speed, 0);
        EXPECT_EQ(wave.reserved, 1);
        EXPECT_EQ(wave.start, 0);
        // END at 3000 needs 750 columns at zoom 4 and 375 at zoom 8, and the window view is fitted
        // to 640.
        EXPECT_EQ(wave.zoom, 8.0f) << "fitted to the END marker it kept";
    }
}

TEST(file_format, loading_fits_the_view) {
    struct case_ {
        int length;
        // Zoom doubles from 1 until the length fits 640 columns: 640 stays at 1 and 641 goes to 2.
        // The longest waveform gets 32, where it still spans about 1022 columns, so the fit does
        // not go on to 64.
        float zoom;
    } const cases[] = {{0, 1}, {500, 1}, {640, 1}, {641, 2}, {1000, 2}, {1280, 2}, {1282, 4}, {32700, 32}};
    for (const auto& c : cases) {
        scratch_directory dir;
        write_file_bytes("FIT.wfm", wfm_image("", c.length, 6, 1, bytes(static_cast<size_t>(c.length) + 1, 128)));
        dataclass back;
        // Starts from a zoom below 1 and a scrolled view, so a fit that merely doubled the old
        // zoom would give the wrong answer.
        back.zoom = 0.25f;
        back.start = 5000;
        back.load("FIT.wfm");
        EXPECT_EQ(back.zoom, c.zoom) << c.length;
        EXPECT_EQ(back.start, 0) << c.length;
    }
}

TEST(file_format, offered_name_is_the_file_name_less_its_extension) {
    struct case_ {
        // The last four characters are taken off whatever their case; "AB" is shorter than that
        // and leaves an empty name.
        const char* file_name;
        std::string offered;
    } const cases[] = {{"DEFAULT.WFM", "DEFAULT"}, {"WAVE.wfm", "WAVE"}, {"AB", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file_name);
        scratch_directory dir;
        dataclass wave;
        std::snprintf(wave.file_name, sizeof wave.file_name, "%s", c.file_name);
        headless::script s;
        wait_for_text_dialog(s, "Enter file name:", 8);
        s.call([&] {
            EXPECT_TRUE(shows_text(268, 40, "SAVE WAVEFORM", BLACK));
            // Characters are 8 pixels wide, so p is where the extension starts and p + 32 is just
            // past it. For "DEFAULT" that is 232 + 56 = 288, and nothing yellow may follow from
            // 320 on.
            const int p = 232 + 8 * static_cast<int>(c.offered.size());
            EXPECT_TRUE(shows_text(232, 96, c.offered + ".wfm", YELLOW));
            EXPECT_EQ(count_colour(p + 32, 94, 329, 104, YELLOW), 0);
        });
        s.key(enter).move(0, 0);
        run_alone([&] { wave.save(); }, s);
        if (c.offered.empty()) {
            EXPECT_STREQ(wave.file_name, c.file_name) << "an empty name saves nothing";
            EXPECT_TRUE(files_here().empty());
        } else {
            EXPECT_EQ(files_here(), std::vector<std::string>{c.offered + ".wfm"});
        }
    }
}

TEST(file_format, cancelling_the_file_name_writes_nothing) {
    scratch_directory dir;
    dataclass wave;
    headless::script s;
    wait_for_text_dialog(s, "Enter file name:", 8);
    s.type("NEW").key(escape).move(0, 0).move(0, 0);
    run_alone([&] { wave.save(); }, s);
    EXPECT_STREQ(wave.file_name, "DEFAULT.WFM");
    EXPECT_TRUE(files_here().empty());
}

TEST(file_format, saving_replaces_an_existing_file) {
    scratch_directory dir;
    write_file_bytes("OLD.wfm", bytes(1000, 0xAA));
    dataclass wave;
    wave.vmark[2] = 2;
    save_as(wave, "OLD");
    // 58 + 6 + 2 + 1 = 67, with nothing left of the 1000 bytes that were there before.
    EXPECT_EQ(read_file_bytes("OLD.wfm").size(), 67u);
    EXPECT_EQ(files_here(), std::vector<std::string>{"OLD.wfm"});
}

// The save runs in a child whose files may not grow past 1000 bytes, so writing the new file
// fails half-way; the file it was to replace must come through untouched.
TEST(file_format, a_save_that_fails_half_way_keeps_the_old_file) {
    scratch_directory dir;
    const bytes old_file = wfm_image("the old one", 3, 6, 1, {1, 2, 3, 0});
    write_file_bytes("WAVE.wfm", old_file);
    // A file size limit applies to the whole process, and an unprivileged one cannot raise its
    // hard limit again, so setting it here would spoil the tests that follow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write fail with an error that save() can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        dataclass wave;
        // The longest waveform makes a file of 32765 bytes, far over the limit of 1000.
        wave.vmark[2] = last_sample;
        bool reported = false;
        headless::script s;
        wait_for_text_dialog(s, "Enter file name:", 8);
        replace_text(s, "WAVE");
        const auto result = run_alone(
            [&] {
                wave.save();
                // Read directly after save() returns, while its report is still on the screen.
                reported = shows_text(10, 470, "Could not write WAVE.wfm", BLACK);
            },
            s);
        // Leaves without running destructors or exit handlers, so the child neither cleans up the
        // scratch directory the parent still needs nor goes on with the remaining tests. Test
        // failures recorded in the child do not reach the parent, so the exit status carries the
        // result.
        _exit(result.ended && reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself, so this comes before it is
    // read.
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not reported";
    EXPECT_EQ(read_file_bytes("WAVE.wfm"), old_file);
    EXPECT_EQ(files_here(), std::vector<std::string>{"WAVE.wfm"});
}

// The save flow through the program, up to its header question.
headless::script at_the_header_question(headless::script s) {
    press_command(s, command::save_wave);
    return wait_for_text_dialog(s, "Do you want to update the header text before you save?", 57);
}

TEST(file_format, cancelling_the_header_question_skips_the_file_name) {
    scratch_directory dir;
    auto s = at_the_header_question(past_intro());
    s.key('!').key(escape).move(10, 300);
    s.call([] {
        EXPECT_FALSE(shows_text(268, 40, "SAVE WAVEFORM", BLACK));
        EXPECT_TRUE(reads_text(10, 358, "Header text: (No header)", BLACK));
        // "Header text: (No header)" is 24 characters, so this looks at the cell after it, where
        // the typed "!" would stand if cancelling had kept it.
        EXPECT_EQ(count_colour(10 + 8 * 24, 358, 10 + 8 * 25, 365, BLACK), 0);
    });
    run_program_then_close(s);
    EXPECT_TRUE(files_here().empty());
}

TEST(file_format, a_confirmed_header_stays_when_the_file_name_is_cancelled) {
    scratch_directory dir;
    auto s = at_the_header_question(past_intro());
    replace_text(s, "Fresh");
    wait_for_text_dialog(s, "Enter file name:", 8);
    s.call([] { EXPECT_TRUE(reads_text(10, 358, "Header text: Fresh", BLACK)) << "redrawn before the name"; });
    s.key(escape).move(10, 300).call([] { EXPECT_TRUE(reads_text(10, 358, "Header text: Fresh", BLACK)); });
    run_program_then_close(s);
    EXPECT_TRUE(files_here().empty());
}

TEST(file_format, a_file_that_cannot_be_written_is_reported_until_the_pointer_moves) {
    scratch_directory dir;
    auto s = at_the_header_question(past_intro());
    s.key(enter).move(0, 0);
    wait_for_text_dialog(s, "Enter file name:", 8);
    // Typed with the pointer resting on OK, then OK clicked: the help line shows OK's help
    // right up to the failure; the report then stands although no button is under the pointer.
    for (int i = 0; i < 7; ++i) s.key(8).move(320, 125);
    // The name points into a directory that does not exist in the scratch directory, so the file
    // cannot be created.
    for (char c : std::string("no/such")) s.key(c).move(320, 125);
    s.click(320, 125).move(320, 125).call([] {
        EXPECT_EQ(pixel(0, 468), YELLOW);
        EXPECT_EQ(pixel(639, 479), YELLOW);
        EXPECT_TRUE(shows_text(10, 470, "Could not write no/such.wfm", BLACK));
        // The waveform takes the new name even though the write failed.
        EXPECT_TRUE(reads_text(320, 346, "File name: no/such.wfm", BLACK));
    });
    const button_face first = command_face(command::change_header);
    s.move(first.x + first.l / 2, first.y + first.h / 2).call([] {
        EXPECT_TRUE(shows_text(10, 470, "Change waveform description information", BLACK));
    });
    run_program_then_close(s);
    EXPECT_TRUE(files_here().empty()) << "no partial file is left behind";
}

TEST(file_format, saving_after_loading_offers_the_loaded_name) {
    scratch_directory dir;
    bytes stored(100);
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<unsigned char>(i * 37);
    stored.push_back(0);
    // The header fills its 58 bytes with no padding, and clock 2 and reserved 7 differ from the
    // defaults, so a field lost on the way through load and save would change the file.
    const bytes original = wfm_image(std::string(57, 'w') + "!", 100, 2, 7, stored);
    write_file_bytes("WAVE.WFM", original);

    auto s = past_intro();
    press_command(s, command::load_wave);
    wait_for_file_requester(s);
    s.call([] { EXPECT_TRUE(shows_text(110, 84, "WAVE.WFM", YELLOW)); });
    s.click(246, 176).move(10, 300);  // Load
    s.call([] { EXPECT_TRUE(reads_text(320, 346, "File name: WAVE.WFM", BLACK)); });
    s = at_the_header_question(std::move(s));
    s.key(enter).move(0, 0);
    wait_for_text_dialog(s, "Enter file name:", 8);
    s.call([] { EXPECT_TRUE(shows_text(232, 96, "WAVE.wfm", YELLOW)); });
    s.key(enter).move(10, 300);
    s.call([] { EXPECT_TRUE(reads_text(320, 346, "File name: WAVE.wfm", BLACK)); });
    run_program_then_close(s);
    EXPECT_EQ(read_file_bytes("WAVE.wfm"), original) << "the loaded waveform comes back byte for byte";
    // The offered extension is lower case, so the save makes a second file beside the loaded one
    // on a case-sensitive file system, and the loaded one must stay as it was.
    EXPECT_EQ(read_file_bytes("WAVE.WFM"), original);
}

}  // namespace
