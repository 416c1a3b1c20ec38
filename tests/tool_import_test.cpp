// pulsora-wfm import: the inputs it reads, how values become samples, and resampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/wfm_codec.h"

namespace {

// Feeds text tables, sound files and raw floats to the import command and compares the samples it
// writes with levels worked out by hand or by formula. A case makes its own input inside a
// scratch_directory, or takes a scope fixture, runs the tool, and reads the result through
// imported(), which also holds the file to the strict format rules. levels_of() then turns stored
// rows into signed levels. The resampling tests compute the ideal wave at the new length and allow
// for rounding to whole levels.
void write_text(const std::string& name, const std::string& text) {
    write_file_bytes(name, {text.begin(), text.end()});
}

// Any test that reads its result here also fails on a strict format problem. The wave is returned
// even then, so the caller's own checks still run.
wfm_waveform imported(const std::string& name) {
    const wfm_decoded decoded = decode_wfm(read_file_bytes(name));
    EXPECT_TRUE(wfm_strict_problems(decoded).empty());
    return decoded.wave;
}

// Rows count downwards from the top: row 0 is level 127, row 127 is 0 and row 255 is -128.
std::vector<int> levels_of(const wfm_waveform& wave) {
    std::vector<int> levels;
    for (const std::uint8_t row : wave.samples) levels.push_back(127 - row);
    return levels;
}

// Writes `text` as `name` and imports it into out.wfm with the options.
tool_run import_text(const std::string& name, const std::string& text, std::vector<std::string> options) {
    // The options are taken by value because the command, input name and output are put in front
    // of them.
    write_text(name, text);
    options.insert(options.begin(), {"import", name, "-o", "out.wfm"});
    return run_tool(options);
}

// ASCII `text` as UTF-16LE after its byte-order mark, as Excel's "Unicode text" saves it.
std::string utf16le(const std::string& text) {
    // The braces append two characters, the zero included; appending the literal "\0" would add
    // nothing, as a C string ends at its first zero. Zero is the high byte of an ASCII character,
    // and little-endian order puts it second.
    std::string bytes = "\xFF\xFE";
    for (const char c : text) bytes += {c, '\0'};
    return bytes;
}

// The table 0, 1, 2, 3, 2, 1 fitted onto the full range.
const std::vector<int> fitted_steps{-128, -43, 42, 127, 42, -43};

}  // namespace

TEST(tool_import, scope_csv_layouts_are_recognised) {
    for (const char* scope : {"rigol", "tektronix_tds", "tektronix_mso", "keysight", "siglent", "lecroy"}) {
        SCOPED_TRACE(scope);
        scratch_directory dir;
        const std::string fixture = std::string(PULSORA_FIXTURE_DIR) + "/scopes/" + scope + ".csv";
        const tool_run run = run_tool({"import", fixture, "-o", "out.wfm"});
        ASSERT_EQ(run.status, 0) << run.err;
        // A recognised layout is imported without a word on either stream.
        EXPECT_EQ(run.out + run.err, "");
        const wfm_waveform wave = imported("out.wfm");
        // Fitting maps 0 to 3 onto -128 to 127, a span of 255, so one step is 85 levels: -128,
        // -43, 42, 127.
        EXPECT_EQ(levels_of(wave), fitted_steps);
        EXPECT_EQ(wave.header.substr(0, 11), "(No header)");
        EXPECT_EQ(wave.clock_code, 6);
    }
}

TEST(tool_import, text_tables_of_every_kind) {
    struct table_case {
        const char* name;
        std::string text;
        std::vector<std::string> options;
    };
    // The chosen column holds 0, 1, 2, 3, 2, 1 or the same steps shifted and scaled, such as -1.5,
    // -0.5, 0.5, 1.5. Fitting removes offset and scale, so one expected result serves the whole
    // table. Without --column, running numbers and times are passed over and the first channel is
    // taken. Names match in either case, "C" finding c, and a channel named 1 wins over column
    // number 1, which there is the time.
    const table_case tables[] = {
        {"one column", "0\n1\n2\n3\n2\n1\n", {}},
        {"one column with a header", "value\n0\n1\n2\n3\n2\n1\n", {}},
        {"index and value", "n,v\n0,0\n1,1\n2,2\n3,3\n4,2\n5,1\n", {}},
        {"a running number, time, then channels",
         "nr,time,ch1,ch2\n0,0,0,9\n1,1,1,9\n2,2,2,8\n3,3,3,9\n4,4,2,9\n5,5,1,9\n",
         {}},
        {"a column by number", "a,b,c\n9,0,5\n9,1,5\n9,2,5\n9,3,5\n9,2,5\n9,1,5\n", {"--column", "2"}},
        {"a column by name", "a,b,c\n9,5,0\n9,5,1\n9,5,2\n9,5,3\n9,5,2\n9,5,1\n", {"--column", "C"}},
        {"tabs", "t\tv\n0\t0\n1\t1\n2\t2\n3\t3\n4\t2\n5\t1\n", {}},
        {"whitespace", "  # time  value\n 0.0   0\n 0.1   1\n 0.2   2\n 0.3   3\n 0.4   2\n 0.5   1\n\n\n", {}},
        {"semicolons and decimal commas", "Zeit;Spannung\n0,0;0,0\n0,1;0,5\n0,2;1,0\n0,3;1,5\n0,4;1,0\n0,5;0,5\n", {}},
        {"Windows line ends and quotes", "\"Time\",\"Volt\"\r\n0,\"0\"\r\n1,\"1\"\r\n2,2\r\n3,3\r\n4,2\r\n5,1\r\n", {}},
        {"plus signs and exponents", "+0e0\n+1.0E+00\n2e0\n0.3e1\n20e-1\n1\n", {}},
        {"lone CR line ends", "t,v\r0,0\r1,1\r2,2\r3,3\r4,2\r5,1\r", {}},
        {"one row of values", "0,1,2,3,2,1\n", {}},
        {"one row of values with blanks", "0 1 2 3 2 1", {}},
        {"names on the first of two header lines",
         "X,CH1,CH2,Start,Increment\nSequence,Volt,Volt,-3e-06,1e-06\n0,9,0\n1,9,1\n2,9,2\n3,9,3\n4,9,2\n5,9,1\n",
         {"--column", "CH2"}},
        {"names above a line of units",
         "Time,Channel A,Channel B\n(ms),(V),(V)\n\n0,9,0\n1,9,1\n2,9,2\n3,9,3\n4,9,2\n5,9,1\n",
         {"--column", "channel b"}},
        {"a channel named by a number, not the time column",
         "x-axis,1,2\nsecond,Volt,Volt\n-3e-6,0,9\n-2e-6,1,9\n-1e-6,2,9\n0,3,9\n1e-6,2,9\n2e-6,1,9\n",
         {"--column", "1"}},
        {"a UTF-8 byte-order mark before the names",
         "\xEF\xBB\xBFnr,time,ch1\n0,0,0\n1,1,1\n2,2,2\n3,3,3\n4,4,2\n5,5,1\n",
         {}},
        {"a UTF-8 byte-order mark before the first value", "\xEF\xBB\xBF" "0\n1\n2\n3\n2\n1\n", {}},
        {"UTF-16 with its byte-order mark", utf16le("t\tv\r\n0\t0\r\n1\t1\r\n2\t2\r\n3\t3\r\n4\t2\r\n5\t1\r\n"), {}},
        {"blanks and decimal commas, with signs",
         "0,000 -1,5\n0,001 -0,5\n0,002 0,5\n0,003 1,5\n0,004 0,5\n0,005 -0,5\n",
         {}},
        {"tabs and decimal commas", "0,000\t-1,5\n0,001\t-0,5\n0,002\t0,5\n0,003\t1,5\n0,004\t0,5\n0,005\t-0,5\n", {}},
    };
    for (const table_case& t : tables) {
        SCOPED_TRACE(t.name);
        // A fresh directory per case keeps an earlier out.wfm from standing in for one that was
        // not written.
        scratch_directory dir;
        const tool_run run = import_text("in.txt", t.text, t.options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(levels_of(imported("out.wfm")), fitted_steps);
    }
}

TEST(tool_import, scaling_options) {
    // By default the smallest value goes to -128 and the largest to 127: for -1, 0, 0.5 the zero
    // lands at -128 + 255 * 1 / 1.5 = 42. Center keeps zero at level 0 and divides by the largest
    // magnitude: 127 * 0.5 = 63.5 gives 64.
    struct scaling_case {
        std::string values;
        std::vector<std::string> options;
        std::vector<int> levels;
    };
    // Halves round up, towards positive: -3.5 becomes -3 and 2.5 becomes 3. Inversion comes before
    // fitting, so 0 in 1, 0, -0.5 lands at -43, where negating the fitted 42 would give -42. In
    // the last case -128 inverts to 128, one past the top, and needs --clip to become 127. A
    // constant input has no span to divide by and gives level 0. Removing the mean from 1, 2, 3, 2
    // leaves -1, 0, 1, 0, which is scaled about zero, hence -127 and not -128.
    const scaling_case cases[] = {
        {"-1\n0\n0.5\n", {}, {-128, 42, 127}},
        {"-1\n0\n0.5\n", {"--scale", "center"}, {-127, 0, 64}},
        {"-2\n0\n0.5\n", {"--scale", "center"}, {-127, 0, 32}},
        {"-128\n0\n127\n3.4\n", {"--scale", "exact"}, {-128, 0, 127, 3}},
        {"0\n128\n255\n", {"--scale", "exact", "--values", "byte"}, {-128, 0, 127}},
        {"-300\n0\n300\n", {"--scale", "exact", "--clip"}, {-128, 0, 127}},
        {"0\n5\n10\n20\n", {"--range", "0:10", "--clip"}, {-128, 0, 127, 127}},
        {"-3.5\n-2.5\n2.5\n", {"--scale", "exact"}, {-3, -2, 3}},
        {"-5\n0\n5\n", {"--range", "-5:5"}, {-128, 0, 127}},
        {"7\n7\n7\n", {}, {0, 0, 0}},
        {"1\n2\n3\n2\n", {"--remove-dc"}, {-127, 0, 127, 0}},
        {"-1\n0\n0.5\n", {"--invert"}, {127, -43, -128}},
        {"-128\n5\n", {"--scale", "exact", "--invert", "--clip"}, {127, -5}},
    };
    for (const scaling_case& c : cases) {
        std::string described;
        for (const auto& option : c.options) described += option + " ";
        SCOPED_TRACE(described);
        scratch_directory dir;
        const tool_run run = import_text("in.csv", c.values, c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(levels_of(imported("out.wfm")), c.levels);
    }
}

TEST(tool_import, header_clock_and_standard_streams) {
    scratch_directory dir;
    // The second argument is the tool's standard input. The capitals in LOW check that clock names
    // ignore case.
    const tool_run run = run_tool({"import", "-", "-o", "-", "--header", "From a pipe", "--clock", "LOW"}, "1\n2\n3\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole of standard output is decoded as the file, so a message printed there would break
    // it.
    const wfm_decoded decoded = decode_wfm({reinterpret_cast<const unsigned char*>(run.out.data()), run.out.size()});
    // The 11 characters are padded with 47 blanks to the header's 58.
    EXPECT_EQ(decoded.wave.header, "From a pipe" + std::string(47, ' '));
    EXPECT_EQ(decoded.wave.clock_code, 2);
    EXPECT_EQ(decoded.wave.samples.size(), 3u);
    EXPECT_TRUE(directory_listing().empty());
}

TEST(tool_import, sound_files_of_any_depth_and_channel) {
    scratch_directory dir;
    // A stereo 16-bit WAV: a ramp on the left, its negative on the right, at 250 kHz.
    std::vector<unsigned char> wav;
    // Appends the lowest `bytes` bytes of the value, least significant first, as RIFF files store
    // numbers.
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    const std::int16_t left[] = {-1000, 0, 1000, 2000};
    wav = {'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows it: 36 bytes of headers and 16 of data, which is 4 frames
    // of 2 channels at 2 bytes.
    put(36 + 16, 4);
    for (const char c : std::string("WAVEfmt ")) wav.push_back(static_cast<unsigned char>(c));
    // The format chunk: its length of 16, PCM, 2 channels, the rate, bytes per second, 4 bytes a
    // frame and 16 bits a sample.
    put(16, 4), put(1, 2), put(2, 2), put(250000, 4), put(250000 * 4, 4), put(4, 2), put(16, 2);
    for (const char c : std::string("data")) wav.push_back(static_cast<unsigned char>(c));
    put(16, 4);
    // The channels alternate within a frame. The comma keeps both calls in the loop's body.
    for (const std::int16_t v : left) put(static_cast<std::uint16_t>(v), 2), put(static_cast<std::uint16_t>(-v), 2);
    write_file_bytes("stereo.wav", wav);
    ASSERT_EQ(run_tool({"import", "stereo.wav", "-o", "left.wfm"}).status, 0);
    // -1000 to 2000 spans 3000, so a step of 1000 is 85 levels. The right channel, being the
    // negative, gives the same levels in reverse order.
    EXPECT_EQ(levels_of(imported("left.wfm")), (std::vector<int>{-128, -43, 42, 127}));
    EXPECT_EQ(imported("left.wfm").clock_code, 0) << "250 kHz is the Medium range";
    ASSERT_EQ(run_tool({"import", "stereo.wav", "--channel", "2", "-o", "right.wfm"}).status, 0);
    EXPECT_EQ(levels_of(imported("right.wfm")), (std::vector<int>{127, 42, -43, -128}));
}

TEST(tool_import, resampled_sines_stay_clean_sines) {
    struct sine_case {
        // Cycles are whole numbers over the input, so the sine closes on itself and can be
        // resampled as a loop.
        std::size_t input_length, cycles;
        std::vector<std::string> options;
        std::size_t output_length;
    };
    const sine_case cases[] = {
        {1000, 3, {"--length", "32700"}, 32700},  // up, to a length with a prime factor of 109
        {7, 1, {"--length", "500"}, 500},         // up from a handful
        {32699, 4, {"--length", "1001"}, 1001},   // down from a prime length
        {100003, 5, {"--length", "997"}, 997},    // down a hundredfold, prime to prime
        {1000, 3, {"--length", "13"}, 13},        // to barely more than the harmonic needs
    };
    for (const sine_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.input_length) + " -> " + std::to_string(c.output_length));
        scratch_directory dir;
        std::string text = "time,value\n";
        for (std::size_t i = 0; i < c.input_length; ++i)
            text += std::to_string(i) + "," +
                    std::to_string(std::sin(2 * std::numbers::pi * double(c.cycles * i) / double(c.input_length))) +
                    "\n";
        // -1 to 1 onto the full range: level = 127.5 v - 0.5, before rounding.
        std::vector<std::string> options{"--range", "-1:1"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const tool_run run = import_text("sine.csv", text, options);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto levels = levels_of(imported("out.wfm"));
        ASSERT_EQ(levels.size(), c.output_length);
        double worst = 0;
        for (std::size_t j = 0; j < levels.size(); ++j) {
            // The same number of cycles spread over the new length. Sample j sits at the fraction
            // j / output_length of the loop, with no shift in phase.
            const double ideal =
                127.5 * std::sin(2 * std::numbers::pi * double(c.cycles * j) / double(c.output_length)) - 0.5;
            worst = std::max(worst, std::fabs(levels[j] - ideal));
        }
        // Rounding to whole levels alone accounts for up to half a level; the other half is left
        // for the resampling and the six decimals std::to_string writes.
        EXPECT_LE(worst, 1.0) << "the largest departure from the ideal sine, in levels";
    }
}

TEST(tool_import, a_frequency_picks_the_clock_and_the_length) {
    struct frequency_case {
        std::vector<std::string> options;
        int clock_code;
        std::size_t length;
        std::string report;
    };
    // The length is the clock rate over the frequency, rounded: 2000000 / 61.3 = 32626.4 gives
    // 32626 samples, which repeat at 61.300803 Hz, 13.1 ppm high. At 1 Hz the High clock would
    // need 2000000 samples, so auto goes down to Low, where 7812.5 rounds up to 7813.
    const frequency_case cases[] = {
        {{"--freq", "1000"},
         6,
         2000,
         "1000 Hz: 2000 samples at High (2 MHz), reached 1000 Hz, error +0 Hz (+0.0 ppm)\n"},
        {{"--freq", "1000", "--clock", "medium"},
         0,
         250,
         "1000 Hz: 250 samples at Medium (250 kHz), reached 1000 Hz, error +0 Hz (+0.0 ppm)\n"},
        {{"--freq", "61.3"},
         6,
         32626,
         "61.3 Hz: 32626 samples at High (2 MHz), reached 61.300803 Hz, error +0.000803 Hz (+13.1 ppm)\n"},
        {{"--freq", "1", "--clock", "auto"},
         2,
         7813,
         "1 Hz: 7813 samples at Low (7812.5 Hz), reached 0.999936004 Hz, error -6.4e-05 Hz (-64.0 ppm)\n"},
        // Three samples, not two, at which a sine would fall on its zeros.
        {{"--freq", "600000"},
         6,
         3,
         "600000 Hz: 3 samples at High (2 MHz), reached 666666.667 Hz, error +6.67e+04 Hz (+111111.1 ppm)\n"},
    };
    for (const frequency_case& c : cases) {
        SCOPED_TRACE(c.options[1]);
        scratch_directory dir;
        std::string text;
        // One period in 64 samples, which the tool has to stretch or shrink to the reported
        // length.
        for (int i = 0; i < 64; ++i) text += std::to_string(std::sin(2 * std::numbers::pi * i / 64)) + "\n";
        std::vector<std::string> options{"--scale", "center"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const tool_run run = import_text("sine.csv", text, options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");  // the WFM went to out.wfm; the report is a message
        EXPECT_EQ(run.err, c.report);
        const wfm_waveform wave = imported("out.wfm");
        EXPECT_EQ(wave.clock_code, c.clock_code);
        ASSERT_EQ(wave.samples.size(), c.length);
        const auto levels = levels_of(wave);
        // Steps of 97 take a few hundred points from the longest loop; the shortest is checked at
        // its first sample alone.
        for (std::size_t j = 0; j < levels.size(); j += 97)
            EXPECT_NEAR(levels[j], 127 * std::sin(2 * std::numbers::pi * double(j) / double(c.length)), 1.0) << j;
    }
}

namespace {

// Runs sox with `args` in the current directory; false if it is not there or fails.
bool sox(const std::string& args) { return std::system(("sox " + args + " 2>/dev/null").c_str()) == 0; }

}  // namespace

TEST(tool_import, whatever_libsndfile_opens_and_nothing_cut_short) {
    scratch_directory dir;
    // Only a failure of this first call skips the test. The conversions after it are asserted, so
    // they fail the test instead. 0.1 s at 8000 Hz makes 800 samples holding 40 cycles.
    if (!sox("-n -r 8000 -c 1 -b 16 tone.wav synth 0.1 sine 400"))
        GTEST_SKIP() << "sox is not installed to make the sound files";
    ASSERT_TRUE(sox("tone.wav -B big_endian.wav") && sox("tone.wav tone.voc") && sox("tone.wav tone.aiff") &&
                sox("tone.wav tone.flac"));
    auto bytes = read_file_bytes("tone.flac");
    write_file_bytes("cut.flac", {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)});
    // 2^36 - 1 samples in the stream info's last 36 bits, in a file of a few hundred bytes.
    bytes[21] |= 0x0f;
    // The count takes the low 4 bits of byte 21 and the four bytes 22 to 25; the end iterator at
    // 26 is exclusive. All ones give 2^36 - 1 = 68719476735.
    std::fill(bytes.begin() + 22, bytes.begin() + 26, 0xff);
    write_file_bytes("claims.flac", bytes);
    bytes = read_file_bytes("tone.wav");
    // 44 bytes of header and 500 samples of 2 bytes make 1044, while the data chunk still declares
    // 800.
    write_file_bytes("cut.wav", {bytes.begin(), bytes.begin() + 1044});  // 500 of the 800 samples
    write_file_bytes("noise.dat", {0x00, 0x01, 0xfe, 0xff, 0x00, 0x7f, 0x80});
    // The encoded size depends on the FLAC encoder, so the expected message is built from the file
    // itself.
    const std::string claims_bytes = std::to_string(read_file_bytes("claims.flac").size());

    struct sound_case {
        std::string name, error;  // error empty: imports 800 samples
        bool piped = false;
    };
    const sound_case cases[] = {
        {"big_endian.wav", ""},
        {"tone.voc", ""},
        {"tone.aiff", ""},
        {"tone.flac", "", true},
        {"cut.flac", "import: cut.flac: cannot be decoded after sample "},
        {"cut.wav", "import: cut.wav: cut short: its data chunk declares 800 samples, the file holds 500\n"},
        {"cut.wav", "import: stdin: cut short: its data chunk declares 800 samples, the file holds 500\n", true},
        {"claims.flac",
         "import: claims.flac: its head claims 68719476735 samples, more than its " + claims_bytes +
             " bytes can hold\n"},
        {"noise.dat", "import: noise.dat: not a sound file libsndfile reads (Format not recognised.)\n"},
    };
    for (const sound_case& c : cases) {
        SCOPED_TRACE(c.name + (c.piped ? " piped" : ""));
        const auto file = read_file_bytes(c.name);
        // Building the string from iterators keeps zero bytes, which a C string would end at.
        // Piped input is named stdin in the messages.
        const tool_run run = c.piped ? run_tool({"import", "-", "--length", "100", "-o", "out.wfm"},
                                                std::string(file.begin(), file.end()))
                                     : run_tool({"import", c.name, "--length", "100", "-o", "out.wfm"});
        if (c.error.empty()) {
            ASSERT_EQ(run.status, 0) << run.err;
            // The tone's 40 cycles lie below half of the 100 output samples, so resampling keeps
            // it and there is no band-limiting warning to print.
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(imported("out.wfm").samples.size(), 100u);
            // A later failing case checks that out.wfm does not exist, so a successful one has to
            // clear it away.
            std::filesystem::remove("out.wfm");
        } else {
            EXPECT_EQ(run.status, 1);
            // Compares as much as the case gives: for cut.flac the text stops before the sample
            // number, which varies with the encoder.
            EXPECT_EQ(run.err.substr(0, c.error.size()), c.error);
            EXPECT_FALSE(std::filesystem::exists("out.wfm"));
        }
    }
}

TEST(tool_import, resampling_keeps_exactly_the_harmonics_the_new_length_carries) {
    // Loops of cosines, the exact band-limited result known: a harmonic below the new length's
    // half stays, one at an even length's half becomes its cosine part at alternating signs (as
    // scipy.signal.resample folds it), the ones above go, and with them most of the energy.
    struct harmonic {
        std::size_t k;
        double amplitude, phase;
    };
    struct resampling_case {
        std::size_t input_length, output_length;
        std::vector<harmonic> harmonics;
        std::string warning;
    };
    // From 50 to 10 samples harmonic 3 stays, 5 is exactly half and folds, 12 goes. An odd length
    // has no middle harmonic: half of 32699 is 16349.5, so 16349 still stays. In the last case 20
    // is above 15 and goes, taking 0.64 of 0.6401 of the energy, 99.98%, which prints as 100%.
    const resampling_case cases[] = {
        {50, 10, {{3, 0.4, 0.2}, {5, 0.3, 0.7}, {12, 0.2, 0}}, ""},
        {2000, 16, {{1, 0.5, 1}, {8, 0.3, -0.4}, {100, 0.1, 0}}, ""},
        {64, 2, {{1, 0.9, 0}}, ""},
        {300000, 32699, {{5, 0.3, 0}, {16000, 0.25, 1}, {16349, 0.2, 2}, {20000, 0.1, 0}, {33000, 0.1, 0}}, ""},
        {1000003, 100, {{7, 0.5, 0.5}, {49, 0.3, 0}, {50, 0.1, 0}, {999, 0.05, 0}}, ""},
        {6000, 30, {{20, 0.8, 0}, {3, 0.01, 0}},
         "import: loops.f32: band-limiting to 30 samples removes 100% of the signal's energy about its mean\n"},
    };
    for (const resampling_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.input_length) + " -> " + std::to_string(c.output_length));
        scratch_directory dir;
        // Gives the input when band_limited is false, and the expected result at the new length
        // when it is true.
        auto loop = [&c](std::size_t i, std::size_t n, bool band_limited) {
            double value = 0;
            for (const harmonic& h : c.harmonics) {
                // The product is reduced modulo n in integers, so the angle stays within one turn
                // before the phase is added and the cosine keeps its precision at large k * i.
                const double angle = 2 * std::numbers::pi * double(h.k * i % n) / double(n) + h.phase;
                // Comparing 2k with n avoids the integer division that would misplace the half of
                // an odd length.
                if (!band_limited || 2 * h.k < n) value += h.amplitude * std::cos(angle);
                else if (2 * h.k == n) value += h.amplitude * std::cos(h.phase) * (i % 2 ? -1 : 1);
            }
            return value;
        };
        std::vector<unsigned char> raw(4 * c.input_length);
        for (std::size_t i = 0; i < c.input_length; ++i) {
            const auto value = static_cast<float>(loop(i, c.input_length, false));
            // memcpy copies the host's byte order, so this matches f32le on a little-endian
            // machine.
            std::memcpy(raw.data() + 4 * i, &value, 4);
        }
        write_file_bytes("loops.f32", raw);
        const tool_run run = run_tool({"import", "loops.f32", "--raw", "f32le", "--range", "-1:1", "--length",
                                       std::to_string(c.output_length), "-o", "out.wfm"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.warning);
        const auto levels = levels_of(imported("out.wfm"));
        ASSERT_EQ(levels.size(), c.output_length);
        std::size_t differing = 0;
        for (std::size_t j = 0; j < levels.size(); ++j) {
            // -1 to 1 onto the full range: level = 127.5 v - 0.5, halves up. Within a hundredth
            // of a level of a step, rounding may go either way.
            const double unrounded = 127.5 * loop(j, c.output_length, true);
            // Rounding halves up is floor(level + 0.5), which cancels the -0.5 and leaves
            // floor(127.5 v): v = 0.5 gives 63.75 and so 63. This check allows one level either
            // way for all samples, including those too close to a step for the exact one.
            EXPECT_NEAR(levels[j], std::floor(unrounded), 1) << j;
            // Counted here and checked once after the loop, so a wrong result gives one total on
            // top of the per-sample messages.
            if (std::fabs(unrounded - std::round(unrounded)) > 0.01) differing += levels[j] != std::floor(unrounded);
        }
        EXPECT_EQ(differing, 0u) << "levels that differ from the exact result";
    }
}
