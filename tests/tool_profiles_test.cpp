// pulsora-wfm with instrument profiles: the listing, export --profile, import of the
// instruments' own files and info --profile, run as a process on real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "cli/instruments/instrument_profiles.h"
#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/clock_ranges.h"
#include "waveform/wfm_codec.h"

namespace {

std::vector<unsigned char> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string text_of(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

// A triangle of `length` samples up through every stored byte and down again, on the clock
// `clock_code`: its join does not jump, so nothing is said about it.
wfm_waveform every_byte(std::size_t length, int clock_code) {
    wfm_waveform wave{"A ramp up and down", {}, clock_code, 1};
    for (std::size_t i = 0; i < length; ++i) {
        // rise climbs from 0 at the first sample to 1 at the middle and falls back. With 1000
        // samples it moves by 0.002 a step, 0.51 of a byte, so no byte value is skipped, and the
        // last sample is 1 next to the first sample's 0.
        const double rise = 1 - std::abs(2.0 * static_cast<double>(i) / static_cast<double>(length) - 1);
        wave.samples.push_back(static_cast<std::uint8_t>(std::lround(255 * rise)));
    }
    return wave;
}

// A loop whose join jumps from the top to the bottom.
wfm_waveform ramp() {
    // Stored bytes run against the levels: byte 0 is level 127 and byte 255 is level -128, so the
    // join is a step of 255 levels.
    wfm_waveform wave{"(No header)", {}, clock_ranges[0].code, 1};
    for (int i = 0; i < 256; ++i) wave.samples.push_back(static_cast<std::uint8_t>(i));
    return wave;
}

// A smooth loop, so that resampling and the join warn of nothing but what a case is about.
void write_sine(const std::string& name, std::size_t length) {
    const tool_run run =
        run_tool({"gen", "127*sin(2*pi*x)", "--scale", "exact", "--length", std::to_string(length), "-o", name});
    // A failed ASSERT returns from this helper only, not from the test that called it, so that
    // test would go on without its input file.
    ASSERT_EQ(run.status, 0) << run.err;
}

// A length the profile keeps: 1000 points where its range takes them, else its fixed count.
std::size_t kept_length(const point_limits& points) {
    // The length is clamped into the range, then brought down to a whole number of steps above the
    // minimum: with a minimum of 8 and a step of 10, 992 % 10 = 2 and 1000 becomes 998. A fixed
    // count has min equal to max, so the clamp gives that count and the remainder is 0.
    const std::size_t length = std::clamp<std::size_t>(1000, points.min, points.max);
    return length - (length - points.min) % points.step;
}

}  // namespace

TEST(tool_profiles, the_listing_names_every_profile_in_text_and_json) {
    const tool_run text = run_tool({"profiles"});
    const tool_run json = run_tool({"profiles", "--json"});
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const auto listing = nlohmann::json::parse(json.out);
    std::vector<std::string> names;
    // The names are gathered in listing order, so the comparison below fixes the order of the
    // profiles as well as the set: a new profile has to be added there at its place.
    for (const auto& entry : listing) names.push_back(entry["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"keysight-33500", "siglent-sdg", "rigol-dg", "tek-afg3000",
                                               "feeltech-fy6900", "jds6600", "hantek-dso2000", "pulsora"}));
    for (const std::string& name : names) EXPECT_NE(text.out.find(name + ": "), std::string::npos) << name;
    // The help, and so the manual page, says which facts are unverified.
    const tool_run help = run_tool({"profiles", "--help"});
    EXPECT_NE(help.out.find("tek-afg3000: frequency range 0.001..50000000 Hz (unverified)"), std::string::npos);
}

// Every file of every profile that resolves at least the 256 levels: export, import, and the
// samples come back byte for byte; a file that states its clock gives the WFM back its clock.
TEST(tool_profiles, export_then_import_gives_the_same_samples_for_every_profile) {
    for (const instrument_profile& profile : instrument_profiles()) {
        // With fewer than 256 codes two levels must share one, so the bytes could not all come
        // back.
        if (profile.codes.codes.hi - profile.codes.codes.lo + 1 < 256) continue;
        for (const file_format file : profile.files) {
            const native_format& format = native_format_of(file);
            const std::string out = std::string("out") + format.extension;
            SCOPED_TRACE(out + " of " + profile.name);
            // Each round has a scratch directory of its own, so no back.wfm of an earlier round
            // can stand in for one that was not written.
            scratch_directory dir;
            // This clock is used because it differs from clock_ranges[0], the one an import falls
            // back on when the file states none; otherwise the last check could not tell a clock
            // that was carried over from the fallback.
            const int medium = clock_ranges[1].code;
            const wfm_waveform wave = every_byte(kept_length(profile.points), medium);
            write_file_bytes("in.wfm", encode_wfm(wave));
            const tool_run exported = run_tool({"export", "in.wfm", "-o", out, "--profile", profile.name});
            ASSERT_EQ(exported.status, 0) << exported.err;
            // kept_length gave a count that the profile takes, and the triangle's join is smooth,
            // so there is nothing to resample or to warn of and the export must be silent.
            EXPECT_EQ(exported.out + exported.err, "");
            if (file == file_format::wfm) {
                // Both sides are headers that have been through the codec, so whatever encoding
                // and decoding do to a header does not count against the export.
                EXPECT_EQ(decode_wfm(read_file_bytes(out)).wave.header, decode_wfm(encode_wfm(wave)).wave.header);
            }
            const tool_run recognised = run_tool({"import", out, "-o", "back.wfm"});
            // Both imports write back.wfm, and this one has to run second: the samples checked
            // below are those of the import that was given the profile.
            const tool_run by_profile = run_tool({"import", out, "-o", "back.wfm", "--profile", profile.name});
            ASSERT_EQ(by_profile.status, 0) << by_profile.err;
            EXPECT_EQ(by_profile.out + by_profile.err, "");
            // A file with a header is told by it; .bin and .RAF ask for the profile (a WFM is no
            // native file to import, so that it is read by the profile only).
            if (format.recognises || file != file_format::wfm) {
                // A format that its content does not identify is refused with the usage status 2,
                // not the 1 of a bad file, because naming the profile is enough to read it.
                EXPECT_EQ(recognised.status, format.recognises ? 0 : 2) << recognised.err;
            }
            const wfm_decoded back = decode_wfm(read_file_bytes("back.wfm"));
            EXPECT_EQ(back.wave.samples, wave.samples);
            EXPECT_EQ(back.wave.clock_code, format.states_clock ? medium : clock_ranges[0].code);
        }
    }
}

TEST(tool_profiles, fixed_count_instruments_are_resampled_with_a_note) {
    scratch_directory dir;
    write_sine("sine.wfm", 1000);
    const tool_run run = run_tool({"export", "sine.wfm", "-o", "h.arb", "--profile", "hantek-dso2000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "export: sine.wfm: the loop's 1000 points are resampled to the 4096 that hantek-dso2000 takes\n");
    // 8 bytes stand ahead of 4096 points of two bytes each, 8200 in all.
    EXPECT_EQ(read_file_bytes("h.arb").size(), 8u + 2 * 4096);
    // The same resampler as import --length: the file holds the loop import --length 4096 makes.
    ASSERT_EQ(run_tool({"import", "h.arb", "-o", "back.wfm"}).status, 0);
    // The second route to the same loop writes the levels to a CSV and lets import resample them.
    // The import asks for --scale exact because the two results are compared level for level.
    ASSERT_EQ(run_tool({"export", "sine.wfm", "-o", "sine.csv", "--values", "level"}).status, 0);
    ASSERT_EQ(run_tool({"import", "sine.csv", "-o", "resampled.wfm", "--length", "4096", "--scale", "exact"}).status,
              0);
    const auto back = decode_wfm(read_file_bytes("back.wfm")).wave.samples;
    const auto resampled = decode_wfm(read_file_bytes("resampled.wfm")).wave.samples;
    // The sizes are asserted first, since the loop indexes both by the size of back. The bytes are
    // widened to int before the subtraction, so a difference of -1 does not wrap.
    ASSERT_EQ(back.size(), resampled.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        ASSERT_LE(std::abs(back[i] - resampled[i]), 1) << "sample " << i;  // 12-bit codes round the levels again
}

TEST(tool_profiles, import_takes_the_files_clock_and_says_when_none_plays_it) {
    struct clock_case {
        const char* name;
        std::string text;
        int clock_code;
        std::string note;
    };
    // The first file's 4 points at 1 MHz are a 250 kHz loop; the 2 MHz clock plays them at 500
    // kHz, twice as fast, hence the note. The second states the loop's frequency instead: 62500 Hz
    // times 4 points is a sample rate of 250 kHz, which clock code 0 plays without a note.
    const clock_case cases[] = {
        {"keysight.arb",
         "Copyright:Agilent Technologies, 2010\r\nFile Format:1.10\r\nData Type:\"short\"\r\nSample Rate:1000000\r\n"
         "High Level:1\r\nLow Level:-1\r\nData Points:4\r\nData:\r\n-32767\r\n0\r\n32767\r\n0\r\n",
         6,
         "import: keysight.arb: no WFM clock plays its 1 MHz sample rate exactly: "
         "High (2 MHz) plays the loop at 500 kHz\n"},
        {"sdg.csv",
         "data length,4\nfrequency,62500\namp,2\noffset,0\nphase,0\n,\n,\n,\n,\n,\n,\n,\n"
         "xpos,value\n,-1\n,0\n,1\n,0\n\n",
         0, ""},
    };
    for (const clock_case& c : cases) {
        SCOPED_TRACE(c.name);
        scratch_directory dir;
        write_file_bytes(c.name, bytes_of(c.text));
        const tool_run run = run_tool({"import", c.name, "-o", "out.wfm"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.note);
        const wfm_waveform wave = decode_wfm(read_file_bytes("out.wfm")).wave;
        EXPECT_EQ(wave.clock_code, c.clock_code);
        // Both files run lowest, middle, highest, middle. Stored bytes count downwards, so the
        // lowest value becomes 255, zero becomes 127 and the highest becomes 0.
        EXPECT_EQ(wave.samples, (std::vector<std::uint8_t>{255, 127, 0, 127}));
    }
}

TEST(tool_profiles, info_reports_the_plan) {
    scratch_directory dir;
    write_sine("sine.wfm", 1000);
    write_file_bytes("ramp.wfm", encode_wfm(ramp()));
    // args must begin with the file, --profile and the profile's name, in that order: the text
    // check below takes the name from args[2]. Keys left out of expected are not compared, so a
    // case lists just what it is about.
    struct plan_case {
        const char* name;
        std::vector<std::string> args;
        nlohmann::json expected;  // the keys to compare
        std::string warning;      // in the warnings, or empty for none
    };
    // The sine is on the 2 MHz clock, so 1000 points give 2e6 / 1000 = 2000 Hz. For pulsora at
    // 20000 points the range runs from 7812.5 / 20000 = 0.390625 Hz to 2e6 / 20000 = 100 Hz. Codes
    // 0..4095 are 4096 values, which is 12 bits.
    const plan_case cases[] = {
        {"a sample-rate instrument keeps the points",
         {"sine.wfm", "--profile", "keysight-33500"},
         {{"points", 1000}, {"resampled", false}, {"setting", 2e6}, {"frequency", 2000.0}},
         ""},
        {"a DDS instrument is set to the loop frequency",
         {"sine.wfm", "--profile", "rigol-dg", "--freq", "1234.5"},
         {{"points", 1000}, {"setting_kind", "frequency"}, {"setting", 1234.5}, {"frequency_error", 0.0}},
         ""},
        {"a fixed count is resampled",
         {"sine.wfm", "--profile", "jds6600"},
         {{"points", 2048}, {"resampled", true}},
         "resampled to the 2048 that jds6600 takes"},
        {"too many points for the range",
         {"sine.wfm", "--profile", "pulsora", "--length", "20000", "--freq", "0.001"},
         {{"points", 20000}},
         "outside the 0.390625..100 Hz pulsora plays"},
        {"--scale fit uses every code",
         {"sine.wfm", "--profile", "hantek-dso2000", "--scale", "fit"},
         {{"codes_used", {{"lo", 0}, {"hi", 4095}}}, {"bits_used", 12.0}},
         "resampled to the 4096 that hantek-dso2000 takes"},
        {"a join that jumps",
         {"ramp.wfm", "--profile", "tek-afg3000"},
         {{"points", 256}},
         "over a quarter: a click at every repeat"},
    };
    for (const plan_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"info"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // --json goes last so that pop_back further down turns the same arguments into the text
        // run.
        args.push_back("--json");
        const tool_run json = run_tool(args);
        ASSERT_EQ(json.status, 0) << json.err;
        const auto report = nlohmann::json::parse(json.out);
        for (const auto& [key, value] : c.expected.items()) EXPECT_EQ(report[key], value) << key;
        // The array is searched as one dumped string, so the expected warning may stand anywhere
        // in the list and others may stand beside it; a case without a warning requires an empty
        // list.
        const std::string warnings = report["warnings"].dump();
        if (c.warning.empty()) {
            EXPECT_EQ(report["warnings"].size(), 0u) << warnings;
        } else {
            EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
        }
        args.pop_back();
        const tool_run text = run_tool(args);
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find(" on " + c.args[2] + " ("), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("  points       " + std::to_string(report["points"].get<int>())), std::string::npos)
            << text.out;
    }
}

TEST(tool_profiles, bad_input_exits_1_naming_the_file_and_writes_nothing) {
    scratch_directory dir;
    write_sine("sine.wfm", 1000);
    write_sine("long.wfm", 20000);
    ASSERT_EQ(run_tool({"export", "sine.wfm", "-o", "good.tfw", "--profile", "tek-afg3000"}).status, 0);
    ASSERT_EQ(run_tool({"export", "sine.wfm", "-o", "good.arb", "--profile", "keysight-33500"}).status, 0);
    const std::string arb = text_of(read_file_bytes("good.arb"));
    std::vector<unsigned char> tfw = read_file_bytes("good.tfw");
    // 1000 points of two bytes are 2000 bytes; ten fewer leave the 1990 of the message.
    tfw.resize(tfw.size() - 10);
    write_file_bytes("short.tfw", tfw);
    // The search lands on the line that ends the header: the Data Type and Data Points lines have
    // a space after Data and do not match.
    write_file_bytes("cut.arb", bytes_of(arb.substr(0, arb.find("Data:"))));
    std::string more = arb;
    more.replace(more.find("Data Points:1000"), 16, "Data Points:1001");
    write_file_bytes("more.arb", bytes_of(more));
    write_file_bytes("loud.arb", bytes_of(arb + "40000\n"));
    write_file_bytes("odd.RAF", {0, 1, 2});
    // Points are two bytes, low byte first: point 0 is 0 and point 1 is 0x7FFF, or 32767. The
    // three bytes of odd.RAF are no whole number of points.
    write_file_bytes("high.RAF", {0, 0, 0xFF, 0x7F});
    write_file_bytes("table.csv", bytes_of("1\n2\n3\n"));
    struct bad_case {
        std::vector<std::string> args;
        std::string message;
    };
    // The keysight-33500 limit depends on the length: 160000 Hz at 1000 points is 160 million
    // points a second. long.wfm is refused because 20000 is above 16384, and a range of lengths,
    // unlike a fixed count, is not resampled to unless --length asks for it.
    const bad_case cases[] = {
        {{"import", "short.tfw"}, "import: short.tfw: the header says 1000 points but 1990 bytes"},
        {{"import", "cut.arb"}, "import: cut.arb: truncated: no 'Data:' line ends the header"},
        {{"import", "more.arb"}, "import: more.arb:7: the header says Data Points 1001 but 1000"},
        {{"import", "loud.arb"}, "import: loud.arb:1009: 40000 is outside -32767..32767"},
        {{"import", "odd.RAF", "--profile", "rigol-dg"}, "import: odd.RAF: truncated: 3 bytes"},
        {{"import", "high.RAF", "--profile", "rigol-dg"}, "import: high.RAF: point 1: code 32767 is outside 0..16383"},
        {{"import", "good.tfw", "--profile", "keysight-33500"}, "import: good.tfw: a tek-tfw file, not one of keysight-33500"},
        {{"import", "good.arb", "--profile", "siglent-sdg"}, "import: good.arb: a keysight-arb file, not one of siglent-sdg"},
        {{"import", "table.csv", "--profile", "keysight-33500"},
         "import: table.csv: not a keysight-arb file of keysight-33500"},
        {{"export", "sine.wfm", "-o", "out.arb", "--profile", "agilent"},
         "export: no profile 'agilent'; the profiles are keysight-33500, "},
        {{"export", "sine.wfm", "-o", "out.RAF", "--profile", "rigol-dg", "--freq", "0"},
         "export: sine.wfm: --freq 0 is not above 0 Hz"},
        {{"export", "sine.wfm", "-o", "out.RAF", "--profile", "rigol-dg", "--freq", "-5"},
         "export: sine.wfm: --freq -5 is not above 0 Hz"},
        {{"export", "sine.wfm", "-o", "out.arb", "--profile", "keysight-33500", "--freq", "1e6"},
         "export: sine.wfm: --freq 1e+06 Hz is above the 160000 Hz that keysight-33500 plays at 1000 points"},
        {{"export", "long.wfm", "-o", "out.bin", "--profile", "siglent-sdg"},
         "export: long.wfm: its 20000 points do not fit siglent-sdg's 8..16384 points: give --length"},
        {{"export", "sine.wfm", "-o", "out.RAF", "--profile", "rigol-dg", "--length", "4"},
         "export: sine.wfm: --length 4 is outside rigol-dg's 8..16384 points"},
        {{"info", "sine.wfm", "--profile", "tek-afg3000", "--freq", "1e9"},
         "info: sine.wfm: --freq 1e+09 Hz is above the 5e+07 Hz that tek-afg3000 plays at 1000 points"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.message);
        // Imports and exports each name a file that must not appear.
        std::vector<std::string> args = c.args;
        // The export cases name their own output and info writes none, so only the imports need
        // one added.
        if (args[0] == "import") args.insert(args.end(), {"-o", "out.wfm"});
        const auto before = directory_listing();
        const tool_run run = run_tool(args);
        EXPECT_EQ(run.status, 1) << run.err;
        // A case holds just the start of its message, so the comparison stops there; the count of
        // newlines below then holds the report to a single line.
        EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(directory_listing(), before) << "nothing is written";
    }
}

TEST(tool_profiles, a_file_that_does_not_match_the_profile_is_a_usage_error) {
    scratch_directory dir;
    write_sine("sine.wfm", 1000);
    // s.bin is a good export: its import below is refused only because nothing in the file tells
    // what it is.
    ASSERT_EQ(run_tool({"export", "sine.wfm", "-o", "s.bin", "--profile", "siglent-sdg"}).status, 0);
    struct usage_case {
        std::vector<std::string> args;
        std::string message;
    };
    const usage_case cases[] = {
        {{"export", "sine.wfm", "-o", "x.tfw", "--profile", "keysight-33500"},
         "export: x.tfw: keysight-33500 takes .arb files\n"},
        {{"export", "sine.wfm", "-o", "x.arb", "--profile", "siglent-sdg"},
         "export: x.arb: siglent-sdg takes .bin or .csv files\n"},
        {{"export", "sine.wfm", "-o", "x.txt", "--profile", "feeltech-fy6900"},
         "export: feeltech-fy6900 has no file of its own: its waveforms go over the wire\n"},
        {{"import", "s.bin", "-o", "x.wfm"},
         "import: s.bin: a siglent-bin file has no header to tell it by: give --profile siglent-sdg\n"},
    };
    for (const usage_case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto before = directory_listing();
        const tool_run run = run_tool(c.args);
        EXPECT_EQ(run.status, 2);
        // The whole of standard error is compared here, newline included, where the test above
        // compares a prefix.
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(directory_listing(), before);
    }
}
