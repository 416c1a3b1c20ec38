// pulsora-wfm: every bad input is one line on standard error, exit status 1, and no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/wfm_codec.h"

namespace {

std::vector<unsigned char> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string rows(int count) {
    std::string text = "time,value\n";
    for (int i = 0; i < count; ++i) text += std::to_string(i) + "e-6," + std::to_string(i % 7) + "\n";
    return text;
}

std::vector<unsigned char> wfm_of(std::size_t n) { return encode_wfm({"W", std::vector<std::uint8_t>(n, 100), 6, 1}); }

std::vector<unsigned char> cut(std::vector<unsigned char> bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

std::vector<unsigned char> extended(std::vector<unsigned char> bytes) {
    bytes.insert(bytes.end(), {1, 2});
    return bytes;
}

}  // namespace

TEST(tool_bad_input, one_line_exit_1_and_no_output) {
    struct bad_case {
        const char* name;
        std::map<std::string, std::vector<unsigned char>> files;
        std::vector<std::string> args;
        std::string message;
    };
    const std::string capture = rows(15) + "15e-6,1.2.3\n" + "16e-6,3\n";
    const bad_case cases[] = {
        {"an empty file",
         {{"empty.csv", {}}},
         {"import", "empty.csv"},
         "import: empty.csv: holds no values (the file is empty)"},
        {"a header only",
         {{"head.csv", bytes_of("time,value\n")}},
         {"import", "head.csv"},
         "import: head.csv: holds no values (a header line only)"},
        {"a cell that is not a number",
         {{"capture.csv", bytes_of(capture)}},
         {"import", "capture.csv"},
         "import: capture.csv:17:2: not a number: '1.2.3'"},
        {"NaN",
         {{"nan.csv", bytes_of("0,1\n1,nan\n2,3\n")}},
         {"import", "nan.csv"},
         "import: nan.csv:2:2: not a finite number: 'nan'"},
        {"infinity",
         {{"inf.csv", bytes_of("1\n-inf\n3\n")}},
         {"import", "inf.csv"},
         "import: inf.csv:2:1: not a finite number: '-inf'"},
        {"a row without its value",
         {{"short.csv", bytes_of("t,v\n0,1\n1\n2,3\n")}},
         {"import", "short.csv"},
         "import: short.csv:3: no value in column 2"},
        {"an empty value cell",
         {{"gap.csv", bytes_of("t,v\n0,1\n1,\n2,3\n")}},
         {"import", "gap.csv"},
         "import: gap.csv:3: no value in column 2"},
        {"more than 32700 values",
         {{"long.csv", bytes_of(rows(32701))}},
         {"import", "long.csv"},
         "import: 32701 values are more than the 32700 samples a waveform holds: resample them with --length N or "
         "--freq HZ"},
        {"a WAV with no frames", {{"in.wfm", wfm_of(0)}}, {}, "import: none.wav: holds no samples"},
        {"a truncated WFM",
         {{"cut.wfm", cut(wfm_of(300), 2)}},
         {"export", "cut.wfm", "--format", "csv"},
         "export: cut.wfm: holds 299 of its 300 samples"},
        {"a WAV of a clock with no rate",
         {{"odd.wfm", encode_wfm({"W", {1, 2}, 9, 1})}},
         {"export", "odd.wfm", "--format", "wav"},
         "export: odd.wfm: clock code 9 has no sample rate for a WAV"},
        {"a WFM ending in its head",
         {{"head.wfm", cut(wfm_of(0), 2)}},
         {"diff", "head.wfm", "head.wfm"},
         "diff: head.wfm: ends inside its 64-byte head"},
        {"an over-long WFM",
         {{"long.wfm", extended(wfm_of(300))}},
         {"render", "long.wfm"},
         "render: long.wfm: 2 bytes follow the waveform"},
        {"an unknown clock name",
         {{"ok.csv", bytes_of("1\n2\n")}},
         {"import", "ok.csv", "--clock", "fast"},
         "import: unknown clock 'fast': use high, medium or low"},
        {"a frequency too high",
         {{"ok.csv", bytes_of("1\n2\n")}},
         {"import", "ok.csv", "--freq", "2e6"},
         "import: --freq 2 MHz is beyond every clock range (0.238914 Hz to 666.667 kHz)"},
        {"a frequency too low for the range",
         {{"ok.csv", bytes_of("1\n2\n")}},
         {"import", "ok.csv", "--freq", "10", "--clock", "high"},
         "import: --freq 10 Hz is beyond the clock range (61.1621 Hz to 666.667 kHz)"},
        {"a level out of range",
         {{"lv.csv", bytes_of("level\n0\n128\n")}},
         {"import", "lv.csv"},
         "import: lv.csv:3:1: 128 is outside the levels -128 to 127 (--clip clamps it)"},
        {"a value outside --range",
         {{"r.csv", bytes_of("0\n11\n")}},
         {"import", "r.csv", "--range", "0:10"},
         "import: r.csv:2:1: 11 is outside --range 0:10 (--clip clamps it)"},
        {"a bad --range",
         {{"r.csv", bytes_of("0\n1\n")}},
         {"import", "r.csv", "--range", "5:1"},
         "import: --range 5:1: LO must be below HI"},
        {"a header too long",
         {{"ok.csv", bytes_of("1\n2\n")}},
         {"import", "ok.csv", "--header", std::string(59, 'h')},
         "import: --header has 59 characters; a header holds 58"},
        {"raw samples cut in half",
         {{"odd.raw", {1, 2, 3}}},
         {"import", "odd.raw", "--raw", "s16le"},
         "import: odd.raw: 3 bytes are not whole 2-byte samples"},
        {"a channel the file lacks",
         {{"in.wfm", wfm_of(4)}},
         {},
         "import: mono.wav: has 1 channel, so --channel 2 is none of them"},
        {"a missing file", {}, {"import", "gone.csv"}, "import: gone.csv: No such file or directory"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        scratch_directory dir;
        for (const auto& [name, contents] : c.files) write_file_bytes(name, contents);
        std::vector<std::string> args = c.args;
        if (args.empty()) {
            // The sound file cases start from a WAV that export makes.
            const bool mono = std::string(c.name).find("channel") != std::string::npos;
            const std::string wav = mono ? "mono.wav" : "none.wav";
            ASSERT_EQ(run_tool({"export", "in.wfm", "-o", wav}).status, 0);
            args = {"import", wav};
            if (mono) args.insert(args.end(), {"--channel", "2"});
        }
        const auto before = directory_listing();
        if (args[0] != "diff") args.insert(args.end(), {"-o", "out.wfm"});
        const tool_run run = run_tool(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(directory_listing(), before) << "nothing is written";
    }
}

TEST(tool_bad_input, inputs_that_are_not_files_are_refused_by_name) {
    struct not_a_file {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string device = ": a device, not a file a waveform can be read from\n";
    const std::string too_large = ": larger than 1 GiB, more than any waveform source\n";
    const not_a_file cases[] = {
        {{"info", "/dev/zero"}, "info: /dev/zero" + device},
        {{"import", "/dev/zero", "-o", "out.wfm"}, "import: /dev/zero" + device},
        {{"edit", "in.wfm", "-o", "out.wfm", "concat", "/dev/zero"}, "edit: concat: /dev/zero" + device},
        {{"import", ".", "-o", "out.wfm"}, "import: .: Is a directory\n"},
        {{"import", "huge.csv", "-o", "out.wfm"}, "import: huge.csv" + too_large},
        {{"import", "huge.wav", "-o", "out.wfm"}, "import: huge.wav" + too_large},
    };
    scratch_directory dir;
    write_file_bytes("in.wfm", wfm_of(3));
    // Sparse files, refused by their size before a byte is read.
    for (const char* name : {"huge.csv", "huge.wav"}) {
        write_file_bytes(name, bytes_of("RIFF"));
        std::filesystem::resize_file(name, (std::uintmax_t{1} << 30) + 1);
    }
    const auto before = directory_listing();
    for (const not_a_file& c : cases) {
        const tool_run run = run_tool(c.args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
    EXPECT_EQ(directory_listing(), before) << "nothing is written";
}

TEST(tool_bad_input, a_failed_import_leaves_the_old_output_untouched) {
    scratch_directory dir;
    write_file_bytes("out.wfm", {1, 2, 3});
    write_file_bytes("bad.csv", bytes_of("1\nx2\n"));
    EXPECT_EQ(run_tool({"import", "bad.csv", "-o", "out.wfm"}).status, 1);
    EXPECT_EQ(read_file_bytes("out.wfm"), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(directory_listing(), (std::vector<std::string>{"bad.csv", "out.wfm"}));
}

TEST(tool_bad_input, usage_errors_exit_2) {
    scratch_directory dir;
    write_file_bytes("in.wfm", wfm_of(3));
    const std::vector<std::string> usages[] = {
        {},
        {"frobnicate"},
        {"import", "in.csv"},
        {"export", "in.wfm", "-o", "out.xyz"},
        {"import", "in.wfm", "-o", "x.wfm", "--scale", "loud"},
        {"import", "in.wfm", "-o", "x.wfm", "--length", "32701"},
        {"render", "in.wfm", "-o", "x.png", "--size", "10x10"},
        {"diff", "-", "-"},
    };
    for (const auto& args : usages) {
        const tool_run run = run_tool(args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_EQ(directory_listing(), std::vector<std::string>{"in.wfm"});
}
