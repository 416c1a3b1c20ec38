// pulsora-wfm info, check and diff, and the help of every subcommand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/wfm_codec.h"

namespace {

// Samples are given as stored bytes, which count downwards: level = 127 - byte, so 117 is level 10
// and 157 is level -30. The encoded file is a 64-byte head, one byte per sample and a closing 0;
// the tests below cut and patch it by those offsets.
std::vector<unsigned char> wfm(std::vector<std::uint8_t> rows, int clock = 6, std::string header = "Test") {
    return encode_wfm({std::move(header), std::move(rows), clock, 1});
}

}  // namespace

TEST(tool_info, shows_what_the_generator_plays) {
    scratch_directory dir;
    // Levels 10, 20, -30 and -4: the last back to the first is a step of +14.
    write_file_bytes("wave.wfm", wfm({117, 107, 157, 131}, 2, "Four samples  "));
    // The expected figures follow from the four samples: 7812.5 Hz / 4 is 1953.125 Hz, printed as
    // 1953.12, with a period of 512 us, and the mean is (10 + 20 - 30 - 4) / 4 = -1. The header's
    // trailing spaces are not printed.
    const tool_run run = run_tool({"info", "wave.wfm"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "wave.wfm\n"
              "  header      Four samples\n"
              "  length      4 samples\n"
              "  clock       2, Low range, 7812.5 Hz\n"
              "  loop        1953.12 Hz, period 512 us\n"
              "  level       minimum -30, maximum 20, mean -1.00, peak-to-peak 50\n"
              "  DC offset   -1.00 levels from the zero line\n"
              "  loop join   step +14 levels from the last sample back to sample 0\n");
    EXPECT_EQ(run.err, "");
}

TEST(tool_info, warns_of_what_the_editor_would_not_write_and_speaks_json) {
    scratch_directory dir;
    auto odd = wfm({127, 127, 127}, 5);
    odd.pop_back();  // no closing byte
    write_file_bytes("odd.wfm", odd);
    write_file_bytes("empty.wfm", wfm({}));
    const tool_run run = run_tool({"info", "--json", "odd.wfm", "empty.wfm"});
    ASSERT_EQ(run.status, 0) << run.err;
    // With --json each file gives one object on a line of its own. Cutting at the first newline
    // checks that too, since parse throws on anything but white space after a value.
    const auto newline = run.out.find('\n');
    const auto first = nlohmann::json::parse(run.out.substr(0, newline));
    const auto second = nlohmann::json::parse(run.out.substr(newline + 1));
    EXPECT_EQ(first["file"], "odd.wfm");
    EXPECT_EQ(first["length"], 3);
    EXPECT_EQ(first["clock_code"], 5);
    EXPECT_TRUE(first["sample_rate"].is_null());
    EXPECT_EQ(first["warnings"], nlohmann::json({"has no closing 0 byte", "unknown clock code 5"}));
    EXPECT_EQ(first["join_step"], 0);
    // An empty waveform is valid: it draws no warning, and the figures that need at least one
    // sample are null.
    EXPECT_EQ(second["length"], 0);
    EXPECT_TRUE(second["minimum"].is_null());
    EXPECT_TRUE(second["loop_frequency"].is_null());
    EXPECT_EQ(second["warnings"], nlohmann::json::array());

    // A file it cannot show at all is reported, and the others still are.
    write_file_bytes("stub.wfm", {1, 2, 3});
    const tool_run mixed = run_tool({"info", "stub.wfm", "empty.wfm"});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.err, "info: stub.wfm: ends inside its 64-byte head\n");
    EXPECT_EQ(mixed.out.substr(0, 10), "empty.wfm\n");
}

TEST(tool_check, one_line_per_file) {
    scratch_directory dir;
    write_file_bytes("good.wfm", wfm({1, 2, 3}));
    auto cut = wfm({1, 2, 3});
    // The whole file is 64 + 3 + 1 = 68 bytes; without its last 3 it is 65, which leaves one
    // sample after the head.
    cut.resize(cut.size() - 3);
    write_file_bytes("cut.wfm", cut);
    auto long_one = wfm({1});
    long_one.resize(long_one.size() + 4, 9);
    write_file_bytes("long.wfm", long_one);
    write_file_bytes("clock.wfm", wfm({1}, 3));
    auto huge = wfm({});
    // Bytes 58 and 59 hold the 16-bit length. With both at 0xFF it reads 65535 in either byte
    // order, and the limit is reported rather than the missing samples.
    huge[58] = 0xFF, huge[59] = 0xFF;
    write_file_bytes("huge.wfm", huge);
    // none.wfm is never written, so its line carries the system's error text. The verdicts,
    // failures included, go to standard output in the order of the arguments, and a bad file does
    // not stop the ones after it.
    const tool_run all = run_tool({"check", "good.wfm", "cut.wfm", "long.wfm", "clock.wfm", "huge.wfm", "none.wfm"});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.out,
              "good.wfm: ok\n"
              "cut.wfm: holds 1 of its 3 samples\n"
              "long.wfm: 4 bytes follow the waveform\n"
              "clock.wfm: unknown clock code 3\n"
              "huge.wfm: length 65535 is over 32700\n"
              "none.wfm: No such file or directory\n");
    EXPECT_EQ(all.err, "");
    // The name - reads standard input. The explicit 66 (head, one sample, closing byte) is needed
    // because the data holds zero bytes, and a string built from the pointer alone would end at
    // the first. The temporary vector lives until the whole call is over.
    const tool_run good =
        run_tool({"check", "good.wfm", "-"}, std::string(reinterpret_cast<const char*>(wfm({7}).data()), 66));
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "good.wfm: ok\nstdin: ok\n");
}

TEST(tool_info, a_file_of_another_kind_is_not_a_wfm_file) {
    scratch_directory dir;
    std::string table = "index,level\n";
    // 300 rows make the table far longer than the 64-byte head, so it cannot be turned away merely
    // for being short, as stub.wfm is above.
    for (int i = 0; i < 300; ++i) table += std::to_string(i) + "," + std::to_string(i % 50) + "\n";
    write_file_bytes("table.csv", {table.begin(), table.end()});
    write_file_bytes("wave.wfm", wfm(std::vector<std::uint8_t>(400, 100)));
    ASSERT_EQ(run_tool({"export", "wave.wfm", "-o", "sound.wav"}).status, 0);
    for (const char* name : {"table.csv", "sound.wav"}) {
        SCOPED_TRACE(name);
        const tool_run info = run_tool({"info", name});
        EXPECT_EQ(info.status, 1);
        EXPECT_EQ(info.out, "");
        EXPECT_EQ(info.err, std::string("info: ") + name + ": not a WFM file\n");
        const tool_run check = run_tool({"check", name});
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(check.out, std::string(name) + ": not a WFM file\n");
    }
    // One wrong byte where the closing byte belongs is still a WFM file, damaged.
    auto damaged = wfm({1, 2});
    // The last byte is no longer 0, so it shows twice in the verdict: the closing byte is missing,
    // and the 7 is one byte beyond the two samples.
    damaged.back() = 7;
    write_file_bytes("damaged.wfm", damaged);
    const tool_run check = run_tool({"check", "damaged.wfm"});
    EXPECT_EQ(check.out, "damaged.wfm: has no closing 0 byte; 1 bytes follow the waveform\n");
}

// The header literal is split before its C because a hex escape takes in every hex digit that
// follows: unsplit, F8C would be read as one number.
TEST(tool_info, header_text_is_utf8_with_control_characters_escaped) {
    scratch_directory dir;
    // ESC [2J clears a terminal; 0xE6 and 0xF8 are the code page's mu and degree sign.
    write_file_bytes("odd.wfm", wfm({1, 2}, 6, "\x1b[2J \xE6s \xF8" "C"));
    write_file_bytes("plain.wfm", wfm({1, 2}));
    const tool_run text = run_tool({"info", "odd.wfm"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("  header      \\x1b[2J µs °C\n"), std::string::npos) << text.out;
    const tool_run json = run_tool({"info", "--json", "odd.wfm"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The text report spells the escape out as four visible characters, while JSON has its own
    // escape for it, so parsing gives the real control character back.
    EXPECT_EQ(nlohmann::json::parse(json.out)["header"], "\x1b[2J µs °C");
    const tool_run diff = run_tool({"diff", "odd.wfm", "plain.wfm"});
    EXPECT_EQ(diff.out, "header: '\\x1b[2J µs °C' and 'Test'\n");
    for (const tool_run* run : {&text, &json, &diff}) EXPECT_EQ(run->out.find('\x1b'), std::string::npos);

    // A file name that is not UTF-8 cannot abort the JSON: its stray byte becomes U+FFFD.
    write_file_bytes("caf\xE9.wfm", wfm({1, 2, 3, 4}));
    for (const char* command : {"info", "spectrum"}) {
        SCOPED_TRACE(command);
        const tool_run named = run_tool({command, "--json", "caf\xE9.wfm"});
        ASSERT_EQ(named.status, 0) << named.err;
        EXPECT_EQ(nlohmann::json::parse(named.out)["file"], "caf\xEF\xBF\xBD.wfm");
    }
}

TEST(tool_diff, silent_when_equal_else_what_differs) {
    scratch_directory dir;
    write_file_bytes("a.wfm", wfm({10, 20, 30, 40}));
    write_file_bytes("same.wfm", wfm({10, 20, 30, 40}));
    // Bytes 20 and 25 at index 1 are levels 107 and 102; 40 and 60 at index 3 are the largest gap,
    // 20. The fifth sample has no partner and counts only in the length line.
    write_file_bytes("b.wfm", wfm({10, 25, 30, 60, 0}, 0, "Other"));
    const tool_run same = run_tool({"diff", "a.wfm", "same.wfm"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out + same.err, "");
    const tool_run differ = run_tool({"diff", "a.wfm", "b.wfm"});
    EXPECT_EQ(differ.status, 1);
    EXPECT_EQ(differ.out,
              "length: 4 and 5 samples\n"
              "samples: 2 of 4 differ, the first at index 1 (level 107 and 102), the largest by 20 levels\n"
              "header: 'Test' and 'Other'\n"
              "clock code: 6 (High) and 0 (Medium)\n");
    EXPECT_EQ(differ.err, "");
}

TEST(tool_help, every_subcommand_has_help_on_standard_output) {
    scratch_directory dir;
    for (const char* command : {"info", "check", "export", "import", "render", "diff", "gen", "edit", "spectrum"}) {
        SCOPED_TRACE(command);
        const tool_run run = run_tool({command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(std::string("Usage: pulsora-wfm ") + command), std::string::npos) << run.out;
    }
    // gen computes its loop at the length asked for; only import resamples.
    const std::string gen_help = run_tool({"gen", "--help"}).out;
    EXPECT_NE(gen_help.find("--length N                  The loop's length: N samples\n"), std::string::npos);
    // Leaving off the first letter catches both Resample and resample.
    EXPECT_EQ(gen_help.find("esample"), std::string::npos) << gen_help;
    EXPECT_NE(run_tool({"import", "--help"}).out.find("Resample to exactly N samples"), std::string::npos);
    // Asking for help must leave no file behind, even for the subcommands that write one.
    EXPECT_TRUE(directory_listing().empty());
}
