// pulsora-wfm: every bad input is one line on standard error, exit status 1, and no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/wfm_codec.h"

namespace {

// Copies by length, so zero bytes inside the text are kept; the UTF-16 case needs that.
std::vector<unsigned char> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string rows(int count) {
    std::string text = "time,value\n";
    for (int i = 0; i < count; ++i) text += std::to_string(i) + "e-6," + std::to_string(i % 7) + "\n";
    return text;
}

// Encodes n samples, all of value 100, under clock code 6, which has a sample rate and so can be
// exported as a WAV. With n = 0 the file has a head but no samples.
std::vector<unsigned char> wfm_of(std::size_t n) { return encode_wfm({"W", std::vector<std::uint8_t>(n, 100), 6, 1}); }

// Drops bytes from the end. drop must not exceed the size, or the unsigned subtraction wraps
// round. Two bytes off a 300-sample file cost just one sample, because one byte follows the
// samples; off an empty waveform they reach into the 64-byte head.
std::vector<unsigned char> cut(std::vector<unsigned char> bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// Appends two bytes, the count that the over-long case expects in its message.
std::vector<unsigned char> extended(std::vector<unsigned char> bytes) {
    bytes.insert(bytes.end(), {1, 2});
    return bytes;
}

}  // namespace

TEST(tool_bad_input, one_line_exit_1_and_no_output) {
    struct bad_case {
        const char* name;
        // Empty for the case whose input file must not exist.
        std::map<std::string, std::vector<unsigned char>> files;
        // Empty for the sound file cases, whose input has to be made by an export first; the loop
        // then fills in the command.
        std::vector<std::string> args;
        // The whole line without its newline, which the comparison adds.
        std::string message;
    };
    const std::string capture = rows(15) + "15e-6,1.2.3\n" + "16e-6,3\n";
    // The UTF-16 text is given with its length of 4, since a plain literal would stop at its first
    // zero byte. In the raw 16-bit case the bytes 00 01 are 256, which is level 1, and FF 7F are
    // 32767; divided by 256 that is 127.996, which rounds to 128, one past the top level. Samples
    // are counted from 0 there, so the second is called sample 1. The column name 'volt' matches
    // both "Volt" cells of the second header line, whatever the letter case, and so picks neither.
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
        {"a last line cut after the time",
         {{"cut.csv", bytes_of("t,v\n0,1\n1,2\n2,3\n0.003\n")}},
         {"import", "cut.csv"},
         "import: cut.csv:5: no value in column 2"},
        {"a last value missing, lone CR line ends",
         {{"cut.csv", bytes_of("t,v\r0,1\r1,2\r2,3\r0.003,\r")}},
         {"import", "cut.csv"},
         "import: cut.csv:5: no value in column 2"},
        {"a cell that is not a number on the last line",
         {{"capture.csv", bytes_of(rows(15) + "16,1.2.3\n")}},
         {"import", "capture.csv"},
         "import: capture.csv:17:2: not a number: '1.2.3'"},
        {"a bad value in the last of two rows",
         {{"two.csv", bytes_of("a;b\n1;2\n3;x\n")}},
         {"import", "two.csv"},
         "import: two.csv:3:2: not a number: 'x'"},
        {"a row of values with one that is not a number",
         {{"row.csv", bytes_of("1,2,x,4,5\n")}},
         {"import", "row.csv"},
         "import: row.csv:1:3: not a number: 'x'"},
        {"a name that two columns hold",
         {{"rigol.csv", bytes_of("X,CH1,CH2\nSequence,Volt,Volt\n0,1,2\n1,2,3\n")}},
         {"import", "rigol.csv", "--column", "volt"},
         "import: rigol.csv: more than one column is named 'volt' (columns 2, 3): give its number"},
        {"UTF-16 without its byte-order mark",
         {{"wide.csv", bytes_of(std::string("1\0\n\0", 4))}},
         {"import", "wide.csv"},
         "import: wide.csv: holds zero bytes, as UTF-16 text without a byte-order mark does: save it as UTF-8 or "
         "with a byte-order mark"},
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
        {"a header too long",
         {{"ok.csv", bytes_of("1\n2\n")}},
         {"import", "ok.csv", "--header", std::string(59, 'h')},
         "import: --header has 59 characters; a header holds 58"},
        {"raw samples cut in half",
         {{"odd.raw", {1, 2, 3}}},
         {"import", "odd.raw", "--raw", "s16le"},
         "import: odd.raw: 3 bytes are not whole 2-byte samples"},
        {"the largest 16-bit sample, which rounds past level 127",
         {{"s.s16", {0x00, 0x01, 0xFF, 0x7F}}},
         {"import", "s.s16", "--raw", "s16", "--scale", "exact"},
         "import: s.s16: sample 1: 32767 is outside the levels -128 to 127 times 256 (--clip clamps it)"},
        {"a channel the file lacks",
         {{"in.wfm", wfm_of(4)}},
         {},
         "import: mono.wav: has 1 channel, so --channel 2 is none of them"},
        {"a missing file", {}, {"import", "gone.csv"}, "import: gone.csv: No such file or directory"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so names such as cut.csv and ok.csv can be used again
        // and no file of an earlier case shows up in the listing.
        scratch_directory dir;
        for (const auto& [name, contents] : c.files) write_file_bytes(name, contents);
        std::vector<std::string> args = c.args;
        if (args.empty()) {
            // The sound file cases start from a WAV that export makes.
            const bool mono = std::string(c.name).find("channel") != std::string::npos;
            const std::string wav = mono ? "mono.wav" : "none.wav";
            // An assertion, because without this WAV the import would fail for another reason than
            // the one under test.
            ASSERT_EQ(run_tool({"export", "in.wfm", "-o", wav}).status, 0);
            args = {"import", wav};
            if (mono) args.insert(args.end(), {"--channel", "2"});
        }
        // Taken after the inputs and the WAV exist, so a difference later can only come from the
        // run under test.
        const auto before = directory_listing();
        // The diff case runs without an output option. The others name out.wfm, which would appear
        // in the second listing if the tool had created it.
        if (args[0] != "diff") args.insert(args.end(), {"-o", "out.wfm"});
        const tool_run run = run_tool(args);
        EXPECT_EQ(run.status, 1);
        // Comparing the whole text also proves that there is just one line, with no second message
        // behind it.
        EXPECT_EQ(run.err, c.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(directory_listing(), before) << "nothing is written";
    }
}

// /dev/zero never ends, so a tool that tried to read it whole would not return; the run must be
// refused before that. The concat case shows that a file named by an edit step gets the same
// check, with the step's name in the message.
TEST(tool_bad_input, inputs_that_are_not_files_are_refused_by_name) {
    struct not_a_file {
        std::vector<std::string> args;
        std::string message;
    };
    // The shared message endings carry their own newline, so these cases are compared without
    // adding one.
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
        // The size becomes 1073741825 bytes, one more than 1 GiB and so the smallest that must be
        // refused. The bytes after "RIFF" read as zeros.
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

// The first value is good and the second is not, so the import fails after it has already read
// something. The old output is three arbitrary bytes, which makes any rewrite visible.
TEST(tool_bad_input, a_failed_import_leaves_the_old_output_untouched) {
    scratch_directory dir;
    write_file_bytes("out.wfm", {1, 2, 3});
    write_file_bytes("bad.csv", bytes_of("1\nx2\n"));
    EXPECT_EQ(run_tool({"import", "bad.csv", "-o", "out.wfm"}).status, 1);
    EXPECT_EQ(read_file_bytes("out.wfm"), (std::vector<unsigned char>{1, 2, 3}));
    // The exact list also rules out a temporary file left behind next to the output.
    EXPECT_EQ(directory_listing(), (std::vector<std::string>{"bad.csv", "out.wfm"}));
}

// A command line that is wrong whatever the files hold: one line that says where, exit 2, and
// nothing written.
TEST(tool_bad_input, usage_errors_exit_2) {
    scratch_directory dir;
    // Both inputs exist and are readable, so these failures come from the command line and not
    // from a missing file.
    write_file_bytes("in.wfm", wfm_of(3));
    write_file_bytes("in.csv", bytes_of("1\n2\n"));
    // Covers absent and unknown subcommands, a missing output, values outside an option's range,
    // options that exclude each other, and standard input named twice. The length 32701 is one
    // above the 32700 samples a waveform holds. In the --select cases the text is quoted back, so
    // the message shows which argument was wrong.
    const struct {
        std::vector<std::string> args;
        // Just the telling words are compared, so the rest of the wording can change without
        // touching the table.
        std::string said;  // a part of the message
    } usages[] = {
        {{}, "subcommand"},
        {{"frobnicate"}, "unknown subcommand 'frobnicate'"},
        {{"import", "in.csv"}, "--output"},
        {{"export", "in.wfm", "-o", "out.xyz"}, "cannot tell the format"},
        {{"import", "in.wfm", "-o", "x.wfm", "--scale", "loud"}, "--scale"},
        {{"import", "in.wfm", "-o", "x.wfm", "--length", "32701"}, "--length"},
        {{"import", "in.wfm", "-o", "x.wfm", "--column", "0"}, "--column"},
        {{"render", "in.wfm", "-o", "x.png", "--size", "10x10"}, "--size 10x10"},
        {{"diff", "-", "-"}, "standard input"},
        {{"info", "in.wfm", "-", "-"}, "- is named more than once"},
        {{"check", "-", "in.wfm", "-"}, "- is named more than once"},
        {{"edit", "-", "-o", "x.wfm", "concat", "-"}, "concat -: standard input is read once"},
        {{"import", "in.csv", "-o", "x.wfm", "--clock", "bogus"}, "unknown clock 'bogus': use high, medium or low"},
        {{"gen", "x", "--length", "5", "-o", "x.wfm", "--clock", "fast"}, "unknown clock 'fast'"},
        {{"import", "in.csv", "-o", "x.wfm", "--range", "5:1"}, "--range 5:1: LO must be below HI"},
        {{"import", "in.csv", "-o", "x.wfm", "--raw", "s24"},
         "unknown --raw format 's24': use u8 (stored bytes), s8 (levels), s16 or s16le (levels times 256), f32 or f32le (values)"},
        {{"import", "in.csv", "-o", "x.wfm", "--raw", "u8", "--column", "1"}, "--column excludes --raw"},
        {{"edit", "in.wfm", "-o", "x.wfm", "--select", "5:2", "flip-x"}, "--select 5:2: expected A:B or A:end"},
        {{"edit", "in.wfm", "-o", "x.wfm", "--select", "1:-7", "flip-x"}, "--select 1:-7: expected A:B or A:end"},
        {{"edit", "in.wfm", "-o", "x.wfm", "--select", "-1:end", "flip-x"}, "--select -1:end"},
        {{"edit", "in.wfm", "-o", "x.wfm", "--select", "5", "flip-y"}, "--select 5: expected A:B or A:end"},
        {{"edit", "in.wfm", "-o", "x.wfm", "--markers", "5", "line"}, "--markers 5: expected U:L"},
    };
    for (const auto& c : usages) {
        const tool_run run = run_tool(c.args);
        // Set after the run, so that a failed check below prints what the tool really said.
        SCOPED_TRACE(run.err);
        // Status 2 sets a wrong command line apart from bad input, which gives 1.
        EXPECT_EQ(run.status, 2);
        // Exactly one newline means exactly one line; a usage text printed along with the error
        // would fail here.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_NE(run.err.find(c.said), std::string::npos);
    }
    // The names are in sorted order, as directory_listing returns them. All runs share the
    // directory, so one check at the end covers every x.wfm, x.png and out.xyz they named.
    EXPECT_EQ(directory_listing(), (std::vector<std::string>{"in.csv", "in.wfm"}));
}

// Every numeric option takes only a finite number within its range, and the message names it.
TEST(tool_bad_input, numeric_options_are_finite_and_within_range) {
    scratch_directory dir;
    write_file_bytes("in.wfm", wfm_of(3));
    write_file_bytes("in.csv", bytes_of("1\n2\n"));
    // Ends in --vpp, so the value of a case follows it directly; those cases leave option empty.
    const std::vector<std::string> export_volts = {"export", "in.wfm", "-o", "x.csv", "--values", "volts", "--vpp"};
    const std::vector<std::string> gen = {"gen", "x", "-o", "x.wfm"};
    const std::vector<std::string> import = {"import", "in.csv", "-o", "x.wfm"};
    // Each case is a command that works apart from one value. The values include nan and both
    // infinities, which number parsers commonly accept, as well as zero, negatives and numbers
    // above a limit. The size 99999999999x400 has a width too large for 32 bits, and 400x300x has
    // a letter left over after a valid size.
    const struct {
        std::vector<std::string> command;
        std::string option, value, said;
    } cases[] = {
        {export_volts, "", "nan", "--vpp: 'nan' is not a finite number above 0 and at most 1000"},
        {export_volts, "", "inf", "--vpp: 'inf' is not a finite number"},
        {export_volts, "", "1e308", "--vpp: '1e308' is not a finite number"},
        {export_volts, "", "0", "--vpp: '0' is not a finite number above 0"},
        {export_volts, "", "-5", "--vpp: '-5'"},
        {gen, "--freq", "nan", "--freq: 'nan' is not a finite number above 0"},
        {gen, "--freq", "-inf", "--freq: '-inf'"},
        {import, "--freq", "0", "--freq: '0'"},
        {gen, "--length", "0", "--length"},
        {gen, "--length", "nan", "--length"},
        {import, "--channel", "0", "--channel"},
        {gen, "--seed", "-1", "--seed"},
        {{"render", "in.wfm", "-o", "x.png"}, "--loops", "101", "--loops"},
        {{"render", "in.wfm", "-o", "x.png"}, "--size", "99999999999x400", "--size 99999999999x400: give WIDTHxHEIGHT"},
        {{"render", "in.wfm", "-o", "x.png"}, "--size", "400x300x", "--size 400x300x"},
        {{"spectrum", "in.wfm"}, "--harmonics", "0", "--harmonics"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.command;
        // An empty option must not be passed on, as the tool would receive it as an argument of
        // its own.
        if (!c.option.empty()) args.push_back(c.option);
        args.push_back(c.value);
        const tool_run run = run_tool(args);
        SCOPED_TRACE(run.err);
        EXPECT_EQ(run.status, 2);
        // The message must name the option, so a user with several numbers on one line knows which
        // to change.
        EXPECT_NE(run.err.find(c.said), std::string::npos);
    }
    EXPECT_EQ(directory_listing(), (std::vector<std::string>{"in.csv", "in.wfm"}));
    // Leaves --vpp out altogether, unlike the cases above that give it a bad value. This is a
    // usage error too, and here the whole message is compared.
    const tool_run unvalued = run_tool({"export", "in.wfm", "-o", "x.csv", "--values", "volts"});
    EXPECT_EQ(unvalued.status, 2);
    EXPECT_EQ(unvalued.err, "export: --values volts needs --vpp, the peak-to-peak voltage of the full range\n");
}
