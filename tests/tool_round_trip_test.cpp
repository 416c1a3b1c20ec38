// pulsora-wfm: WFM -> CSV, TSV, WAV -> WFM gives back every byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "cli/inputs/raw_samples.h"
#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/wfm_codec.h"

namespace {

// Fills the struct by position, so the order here must stay that of wfm_waveform's members:
// header, samples, clock, reserved. Both by-value arguments are moved in.
wfm_waveform waveform(std::string header, std::vector<std::uint8_t> samples, int clock, int reserved) {
    return {std::move(header), std::move(samples), clock, reserved};
}

// Because 7 is odd, i * 7 runs through all 256 byte values once in every 256 samples. Adding i /
// 256 shifts each further block by one, so blocks differ: sample 0 is 0, while sample 256 is 1792
// + 1, which is 1 as a byte. Any n of 256 or more therefore covers the full range from 0 to 255.
std::vector<std::uint8_t> ramp(std::size_t n) {
    std::vector<std::uint8_t> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return samples;
}

}  // namespace

// Each waveform goes through each format and must return as the same file, so header padding,
// clock and reserved value are compared along with the samples. The clocks and reserved values
// vary between the waveforms, so an import that filled in fixed ones would fail.
TEST(tool_round_trip, export_then_import_gives_back_the_same_bytes) {
    // Every kind of byte a table or a WAV's metadata could trip over, filled up to 58.
    std::string long_header = "A \"quoted\", semicolon; tab\there \\ back\xE9 line\nfeed";
    // The text has 49 characters, so nine dots fill the field. They are not blanks, so the header
    // has no trailing padding that could hide a lost character.
    long_header.resize(wfm_header_field, '.');
    struct wave_case {
        const char* name;
        wfm_waveform wave;
    };
    const wave_case waves[] = {
        {"one sample", waveform("One", {200}, 6, 1)},
        {"the longest", waveform("Longest", ramp(32700), 0, 1)},
        {"bytes 0, 255, 10 and 13", waveform("Edges", {0, 255, 10, 13, 127, 128}, 2, 0x1234)},
        {"a 58-character header", waveform(long_header, ramp(300), 6, 0)},
        {"a padded header", waveform("Padded" + std::string(52, ' '), ramp(5), 2, 7)},
    };
    for (const wave_case& w : waves) {
        for (const char* format : {"csv", "tsv", "wav"}) {
            SCOPED_TRACE(std::string(w.name) + " as " + format);
            scratch_directory dir;
            write_file_bytes("in.wfm", encode_wfm(w.wave));
            const std::string exported = std::string("wave.") + format;
            // No --format is given: the extension of the output name is all that tells the tool
            // which format to write.
            const tool_run out = run_tool({"export", "in.wfm", "-o", exported});
            // ASSERT leaves the test here, because the import below needs the file this run
            // writes. The same holds for the later exports whose output is read back.
            ASSERT_EQ(out.status, 0) << out.err;
            // Joining both streams lets one comparison show that a successful run prints neither a
            // result nor a warning.
            EXPECT_EQ(out.out + out.err, "");
            const tool_run in = run_tool({"import", exported, "-o", "back.wfm"});
            ASSERT_EQ(in.status, 0) << in.err;
            EXPECT_EQ(in.out + in.err, "");
            EXPECT_EQ(read_file_bytes("back.wfm"), read_file_bytes("in.wfm"));
        }
    }
}

// Export accepts a waveform without samples, and its table still has the metadata line and the
// column names. Import does not accept one: the WAV made from the same waveform ends in status 1
// and a message that names the file.
TEST(tool_round_trip, an_empty_waveform_exports_no_samples) {
    scratch_directory dir;
    write_file_bytes("empty.wfm", encode_wfm(waveform("Empty", {}, 6, 1)));
    ASSERT_EQ(run_tool({"export", "empty.wfm", "-o", "empty.csv"}).status, 0);
    const auto csv = read_file_bytes("empty.csv");
    EXPECT_EQ(std::string(csv.begin(), csv.end()), "# pulsora-wfm header=\"Empty\" clock=6 reserved=1\nindex,level\n");
    ASSERT_EQ(run_tool({"export", "empty.wfm", "-o", "empty.wav"}).status, 0);
    const tool_run back = run_tool({"import", "empty.wav", "-o", "back.wfm"});
    EXPECT_EQ(back.status, 1);
    EXPECT_EQ(back.err, "import: empty.wav: holds no samples\n");
}

TEST(tool_round_trip, values_and_raw_formats) {
    scratch_directory dir;
    // Bytes count downwards from the top level: level = 127 - byte. These three are the highest
    // level, zero and the lowest.
    write_file_bytes("in.wfm", encode_wfm(waveform("V", {0, 127, 255}, 6, 1)));  // levels 127, 0, -128
    struct format_case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The expected values follow from the levels 127, 0 and -128. Byte and u8 are level + 128,
    // giving 255, 128 and 0. For volts, 5.1 V over 255 steps is 0.02 V a step, so 127 gives 2.54
    // and -128 gives -2.56. The s16 values are level * 256 with the low byte first: 127 becomes
    // 0x7F00, stored as 00 7F. The raw strings carry an explicit length because a zero byte would
    // otherwise end them.
    const format_case cases[] = {
        {{"-o", "-", "--format", "csv", "--values", "byte"}, "index,byte\n0,255\n1,128\n2,0\n"},
        {{"-o", "-", "--format", "tsv", "--values", "volts", "--vpp", "5.1"},
         "index\tvolts\n0\t2.54\n1\t0\n2\t-2.56\n"},
        {{"-o", "-", "--format", "u8"}, std::string("\xFF\x80\x00", 3)},
        {{"-o", "-", "--format", "s8"}, std::string("\x7F\x00\x80", 3)},
        {{"-o", "-", "--format", "s16"}, std::string("\x00\x7F\x00\x00\x00\x80", 6)},
    };
    for (const format_case& c : cases) {
        std::vector<std::string> args{"export", "in.wfm"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const tool_run run = run_tool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Without a newline in the output, find returns npos, npos + 1 wraps to 0 and the whole
        // output is kept, so substr cannot throw.
        const std::string out = run.out.substr(run.out.find('\n') + 1);  // after the metadata line of a table
        // args[3] is the format name only because every case starts with -o, -, --format; a new
        // case must keep that order. Raw formats are compared whole, since they have no metadata
        // line to drop.
        EXPECT_EQ(c.args[3] == "csv" || c.args[3] == "tsv" ? out : run.out, c.expected) << c.args[3];
    }
    // Raw samples come back exactly with the matching --raw and --scale exact.
    ASSERT_EQ(run_tool({"export", "in.wfm", "-o", "in.u8"}).status, 0);
    // Raw samples carry no header, so it is passed as an option. Clock and reserved are not
    // passed, so the comparison below also requires import to fill in 6 and 1 by itself.
    ASSERT_EQ(run_tool({"import", "in.u8", "--raw", "u8", "--scale", "exact", "--values", "byte", "--header", "V", "-o",
                        "back.wfm"})
                  .status,
              0);
    EXPECT_EQ(read_file_bytes("back.wfm"), read_file_bytes("in.wfm"));
}

TEST(tool_round_trip, every_raw_format_by_either_name_with_exact_and_fit) {
    // The full range, so that fit has nothing to stretch either.
    scratch_directory dir;
    // The import below is given no header, clock or reserved value, yet the whole file is
    // compared. The three values here must therefore be the ones import writes when told nothing.
    const auto original = encode_wfm(waveform("(No header)", ramp(600), 6, 1));
    write_file_bytes("in.wfm", original);
    for (const raw_format& format : raw_formats) {
        // Starts with one element, an empty argument list, which stands for a run without
        // --values. An empty outer vector would skip the format altogether.
        std::vector<std::vector<std::string>> value_kinds{{}};
        if (!format.values) value_kinds.push_back({"--values", "byte"});  // f32 as --values says
        for (const std::string_view spelling : {format.name, format.ordered}) {
            // A format may have no second name; its ordered field is then empty and there is
            // nothing to try.
            if (spelling.empty()) continue;
            for (const auto& values : value_kinds) {
                for (const char* scale : {"exact", "fit"}) {
                    SCOPED_TRACE(std::string(spelling) + " " + scale + (values.empty() ? "" : " --values byte"));
                    // The file name has no extension, so export depends on --format here and
                    // import on --raw. Both get the same spelling and the same --values, or the
                    // numbers would be read on another scale than they were written.
                    std::vector<std::string> out_args{"export", "in.wfm", "-o", "raw", "--format", std::string(spelling)};
                    out_args.insert(out_args.end(), values.begin(), values.end());
                    const tool_run out = run_tool(out_args);
                    ASSERT_EQ(out.status, 0) << out.err;
                    std::vector<std::string> in_args{"import", "raw",   "--raw", std::string(spelling),
                                                     "--scale", scale, "-o",    "back.wfm"};
                    in_args.insert(in_args.end(), values.begin(), values.end());
                    const tool_run in = run_tool(in_args);
                    ASSERT_EQ(in.status, 0) << in.err;
                    EXPECT_EQ(read_file_bytes("back.wfm"), original);
                }
            }
        }
    }
}

TEST(tool_round_trip, every_format_and_kind_of_value_imports_back_whatever_the_span) {
    // Import fits the span of what it reads unless the file says what its values are: a
    // waveform that does not reach both ends of the range comes back only if it does.
    const std::string vpp = "5.1";
    const std::string volt_range = "-2.56:2.54";  // levels -128 and 127 at 5.1 V over 255 steps
    struct wave_case {
        const char* name;
        std::vector<std::uint8_t> samples;
    };
    // As levels, the second waveform spans only 0 to 27 (bytes 127 to 100) and the third is 37
    // throughout, a span of zero. Stretching either to the full range would change its bytes, so
    // they show whether import kept the scale.
    const wave_case waves[] = {{"the full range", ramp(600)},
                               {"a small span above zero", {100, 110, 120, 127, 105}},
                               {"one level", {90, 90, 90}}};
    struct format_case {
        const char* format;
        const char* values;
        std::vector<std::string> import_options;  // what a headerless file needs to be read as exported
        bool keeps_head;                          // header, clock and reserved come back too
    };
    // Tables and WAV need no options because they say what their values are. The u8 file is read
    // with --values byte although it was exported as levels, since it stores level + 128. Volts in
    // f32 need the voltages of both ends of the range: byte 100 is level 27, exported as 0.54 V,
    // which lies 155 steps of 0.02 V above -2.56 and so comes back as level 27.
    const format_case formats[] = {
        {"csv", "level", {}, true},
        {"csv", "byte", {}, true},
        {"csv", "volts", {}, true},
        {"tsv", "volts", {}, true},
        {"wav", "level", {}, true},
        {"u8", "level", {"--raw", "u8", "--scale", "exact", "--values", "byte"}, false},
        {"s8", "level", {"--raw", "s8", "--scale", "exact"}, false},
        {"s16", "level", {"--raw", "s16", "--scale", "exact"}, false},
        {"f32", "level", {"--raw", "f32", "--scale", "exact"}, false},
        {"f32", "byte", {"--raw", "f32", "--scale", "exact", "--values", "byte"}, false},
        {"f32", "volts", {"--raw", "f32", "--range", volt_range}, false},
    };
    scratch_directory dir;
    for (const wave_case& w : waves) {
        // Clock 0 and reserved 3 differ from the 6 and 1 that import fills in by itself, so a
        // format that keeps the head must really have carried them.
        const auto original = encode_wfm(waveform("Span \xE6s", w.samples, 0, 3));
        write_file_bytes("in.wfm", original);
        for (const format_case& f : formats) {
            SCOPED_TRACE(std::string(w.name) + ": " + f.format + " of " + f.values);
            const tool_run out = run_tool(
                {"export", "in.wfm", "-o", "out", "--format", f.format, "--values", f.values, "--vpp", vpp});
            ASSERT_EQ(out.status, 0) << out.err;
            std::vector<std::string> in_args{"import", "out", "-o", "back.wfm"};
            in_args.insert(in_args.end(), f.import_options.begin(), f.import_options.end());
            const tool_run in = run_tool(in_args);
            ASSERT_EQ(in.status, 0) << in.err;
            // Status 0 alone would let a warning through, such as one about a changed header.
            EXPECT_EQ(in.err, "");
            const auto back = read_file_bytes("back.wfm");
            // A headerless format cannot return the name, clock or reserved value, so only its
            // samples are compared.
            if (f.keeps_head)
                EXPECT_EQ(back, original);
            else
                EXPECT_EQ(decode_wfm(back).wave.samples, w.samples);
        }
    }
}

TEST(tool_round_trip, a_tables_metadata_line_is_utf8_and_checked) {
    scratch_directory dir;
    // The literal is split after \xF8 because C is a hex digit and would be read as part of the
    // escape. In code page 437, E6 is the micro sign and F8 the degree sign; the table must show
    // both as UTF-8 and the control code 1B as an escape.
    write_file_bytes("in.wfm", encode_wfm(waveform("10 \xE6s \xF8" "C \x1b", {1, 2}, 6, 1)));
    const tool_run out = run_tool({"export", "in.wfm", "-o", "-", "--format", "csv"});
    EXPECT_EQ(out.out.substr(0, out.out.find('\n')), "# pulsora-wfm header=\"10 µs °C \\x1B\" clock=6 reserved=1");

    // The header is compared only for status 0; a line that is refused leaves no waveform to read
    // it from.
    struct line_case {
        std::string line;
        int status;
        std::string err, header;
    };
    const std::string long_header(100, 'h');
    // Bad numbers stop the import, while a header that does not fit is changed with a warning. The
    // 20-digit reserved value exceeds 64 bits and must be reported as written, not wrapped into
    // range. The snowman takes three bytes in UTF-8 but counts as one character and becomes one
    // '?'.
    const line_case cases[] = {
        {"header=\"x\" clock=70000 reserved=1", 1, "import: t.csv:1: clock=70000 is outside 0 to 65535\n", ""},
        {"header=\"x\" clock=6 reserved=99999999999999999999", 1,
         "import: t.csv:1: reserved=99999999999999999999 is outside 0 to 65535\n", ""},
        {"header=\"x\" clock=6 reserved=1 vpp=-2", 1, "import: t.csv:1: vpp=-2 is not a positive voltage\n", ""},
        {"header=\"" + long_header + "\" clock=6 reserved=1", 0,
         "import: t.csv: its header has 100 characters; a header holds 58: cut to the first 58\n",
         long_header.substr(0, 58)},
        {"header=\"caf\xC3\xA9 \xE2\x98\x83\" clock=6 reserved=1", 0,
         "import: t.csv: its header: 1 character has no glyph in the editor's font (code page 437), written as "
         "'?'\n",
         "caf\x82 ?"},
        // Codes written as \xHH by earlier exports, and bytes that are not UTF-8 at all, are
        // the code page's.
        {"header=\"\\xE6s\" clock=6 reserved=1", 0, "", "\xE6s"},
        {"header=\"caf\x82\" clock=6 reserved=1", 0, "", "caf\x82"},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string table = "# pulsora-wfm " + c.line + "\nindex,level\n0,1\n1,-1\n";
        write_file_bytes("t.csv", {table.begin(), table.end()});
        // Removes the previous case's result, so the header read below can come only from this
        // run.
        std::remove("back.wfm");
        const tool_run in = run_tool({"import", "t.csv", "-o", "back.wfm"});
        EXPECT_EQ(in.status, c.status);
        EXPECT_EQ(in.err, c.err);
        if (c.status != 0) continue;
        const std::string header = decode_wfm(read_file_bytes("back.wfm")).wave.header;
        // Cuts the blanks that pad the decoded header. For a header of blanks only,
        // find_last_not_of returns npos, and npos + 1 is 0, which gives an empty string.
        EXPECT_EQ(header.substr(0, header.find_last_not_of(' ') + 1), c.header);
    }
}

TEST(tool_round_trip, through_pipes) {
    scratch_directory dir;
    const auto original = encode_wfm(waveform("Piped", ramp(1000), 2, 3));
    const std::string wfm(original.begin(), original.end());
    for (const char* format : {"csv", "wav"}) {
        SCOPED_TRACE(format);
        const tool_run out = run_tool({"export", "-", "-o", "-", "--format", format}, wfm);
        ASSERT_EQ(out.status, 0) << out.err;
        // The import command names no format and has no file name to go by, so it must tell CSV
        // from WAV by the bytes on its standard input.
        const tool_run back = run_tool({"import", "-", "-o", "-"}, out.out);
        ASSERT_EQ(back.status, 0) << back.err;
        // Compared as a bool, so a mismatch does not print the binary contents of both files.
        EXPECT_TRUE(back.out == wfm);
    }
    // With both ends on pipes, neither command may leave a file behind, not even a temporary one.
    EXPECT_TRUE(directory_listing().empty());
}

TEST(tool_round_trip, through_a_named_pipe) {
    // A pipe's bytes can be read once only: a sound file in one must not be sniffed by name first.
    scratch_directory dir;
    const auto original = encode_wfm(waveform("Named pipe", ramp(500), 0, 1));
    write_file_bytes("in.wfm", original);
    for (const char* format : {"csv", "wav"}) {
        SCOPED_TRACE(format);
        const tool_run out = run_tool({"export", "in.wfm", "-o", "-", "--format", format});
        ASSERT_EQ(out.status, 0) << out.err;
        ASSERT_EQ(mkfifo("pipe", 0600), 0);
        // Opening a FIFO for writing blocks until someone opens it for reading, so this must run
        // beside the tool. The thread holds out by reference, which is valid because it is joined
        // before out goes out of scope.
        std::thread writer([&out] {
            const int fd = open("pipe", O_WRONLY);
            // A pipe may take less than it is offered, so the loop goes on from what was accepted.
            // The close after it gives the reader its end of file.
            for (std::size_t done = 0; done < out.out.size();) {
                const ssize_t wrote = write(fd, out.out.data() + done, out.out.size() - done);
                if (wrote <= 0) break;
                done += static_cast<std::size_t>(wrote);
            }
            close(fd);
        });
        const tool_run back = run_tool({"import", "pipe", "-o", "back.wfm"});
        // A non-blocking open for reading succeeds at once, even without a writer, and releases a
        // writer still waiting in open. It has to come before join, which would otherwise wait
        // forever, and it stays open until the writer is done.
        const int unblock = open("pipe", O_RDONLY | O_NONBLOCK);  // frees the writer if the tool never opened it
        writer.join();
        close(unblock);
        EXPECT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(read_file_bytes("back.wfm"), original);
        // mkfifo fails if the name exists, so the pipe must be gone before the next format.
        std::remove("pipe");
        std::remove("back.wfm");
    }
}
