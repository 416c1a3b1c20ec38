// pulsora-wfm gen and spectrum, run as processes on real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/png/png_file.h"
#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/wfm_codec.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;

// Generates waveform files from formulas, then checks them by decoding their samples or by parsing
// what the spectrum command prints about them. A test first makes a scratch_directory, because the
// files go by bare names. It then calls gen() for a run that must succeed, or run_tool directly
// where the exit status and messages matter. Samples are stored as rows counted downwards, so the
// tests convert with level = 127 - row.
wfm_waveform read_wave(const std::string& path) { return decode_wfm(read_file_bytes(path)).wave; }

nlohmann::json spectrum_of(const std::string& path, int harmonics) {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void. After
    // a failed run the output is still parsed, and the parser throws if it is not JSON.
    const auto run = run_tool({"spectrum", path, "--harmonics", std::to_string(harmonics), "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// A harmonic's level; a silent one has none in JSON.
double db_of(const nlohmann::json& harmonic) {
    // Minus infinity lets a silent harmonic pass checks such as db < -40, where get<double>() on a
    // null would throw.
    return harmonic["db"].is_null() ? -INFINITY : harmonic["db"].get<double>();
}

// The ASSERT leaves this helper but not the test that called it, so the caller goes on after a
// failed run.
void gen(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"gen"};
    all.insert(all.end(), args.begin(), args.end());
    const auto run = run_tool(all);
    ASSERT_EQ(run.status, 0) << run.err;
}

TEST(tool_gen, a_sine_is_clean_and_its_spectrum_shows_only_the_fundamental) {
    scratch_directory dir;
    gen({"sin(2*pi*x)", "--length", "1000", "-o", "sine.wfm"});
    const wfm_waveform wave = read_wave("sine.wfm");
    ASSERT_EQ(wave.samples.size(), 1000u);
    EXPECT_EQ(wave.clock_code, 6);
    // The sine's peak of 1 is scaled to level 127: at i = 250 the row is 127 - 127 = 0, at i = 750
    // it is 254.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(wave.samples[static_cast<std::size_t>(i)], 127 - std::lround(127 * std::sin(2 * M_PI * i / 1000)))
            << i;

    const auto spectrum = spectrum_of("sine.wfm", 20);
    EXPECT_EQ(spectrum["sample_rate"], 2e6);
    EXPECT_NEAR(spectrum["dc"].get<double>(), 0, 1e-9);
    const auto& harmonics = spectrum["harmonics"];
    ASSERT_EQ(harmonics.size(), 20u);
    EXPECT_EQ(harmonics[0]["frequency"], 2000.0);
    EXPECT_NEAR(harmonics[0]["amplitude"].get<double>(), 127, 0.1);
    // Phases are those of a cosine, and sin(a) = cos(a - 90 degrees), hence -90.
    EXPECT_NEAR(harmonics[0]["phase"].get<double>(), -90, 0.1);
    // Index k holds harmonic k + 1. Rounding to whole levels leaves a little in the others, so the
    // bound is a hundredth of the fundamental, about 1.27 levels, rather than silence.
    for (std::size_t k = 1; k < harmonics.size(); ++k) EXPECT_LT(db_of(harmonics[k]), -40) << "harmonic " << k + 1;
    EXPECT_LT(spectrum["thd_db"].get<double>(), -40);
}

TEST(tool_gen, a_square_wave_has_its_odd_harmonics_at_one_over_k) {
    scratch_directory dir;
    gen({"square(x, 0.5)", "--length", "1000", "-o", "square.wfm"});
    const auto harmonics = spectrum_of("square.wfm", 20)["harmonics"];
    // At a duty of one half the second half of the loop is the first negated, which cancels the
    // even harmonics. The odd ones fall as 1/k: harmonic 3 is due at 20*log10(1/3) = -9.54 dB.
    for (int k = 1; k <= 20; ++k) {
        const double db = db_of(harmonics[static_cast<std::size_t>(k - 1)]);
        if (k % 2 == 0)
            EXPECT_LT(db, -40) << "harmonic " << k;
        else
            EXPECT_NEAR(db, 20 * std::log10(1.0 / k), 0.5) << "harmonic " << k;
    }
}

TEST(tool_gen, the_variables_shapes_and_scaling) {
    scratch_directory dir;
    // t counts seconds at the clock chosen for the frequency, so one period of 1 kHz is the loop.
    const auto by_frequency = run_tool({"gen", "sin(2*pi*1000*t)", "--freq", "1000", "-o", "t.wfm"});
    ASSERT_EQ(by_frequency.status, 0) << by_frequency.err;
    EXPECT_NE(by_frequency.out.find("2000 samples at High"), std::string::npos) << by_frequency.out;
    // At 2 MHz sample i has t = i / 2000000, so 1000*t equals i / 2000, which is x in a loop of
    // 2000 samples. Both formulas must give the same rows.
    gen({"sin(2*pi*x)", "--length", "2000", "-o", "x.wfm"});
    EXPECT_EQ(read_wave("t.wfm").samples, read_wave("x.wfm").samples);

    // Exact scaling takes the values as levels. With n = 200 the ramp starts at -100, row 227, and
    // ends at 99, row 28.
    gen({"i - n/2", "--length", "200", "--scale", "exact", "--clock", "low", "--header", "ramp", "-o", "ramp.wfm"});
    const wfm_waveform ramp = read_wave("ramp.wfm");
    EXPECT_EQ(ramp.clock_code, 2);
    EXPECT_EQ(ramp.header.substr(0, 4), "ramp");
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ramp.samples[static_cast<std::size_t>(i)], 127 - (i - 100));

    // Each shape over one loop of 8 samples, scaled as levels of 100.
    struct shape {
        const char* formula;
        std::vector<int> levels;
    };
    // With 8 samples x moves in steps of 0.125, so a duty of 0.25 holds the square high for 2
    // samples and the saw climbs 25 levels a sample. The pulse rests at 0 instead of -100, and its
    // x + 1 checks that a whole period added to the phase changes nothing.
    for (const shape& s : {shape{"100*square(x, 0.25)", {100, 100, -100, -100, -100, -100, -100, -100}},
                           shape{"100*saw(x)", {-100, -75, -50, -25, 0, 25, 50, 75}},
                           shape{"100*tri(x)", {0, 50, 100, 50, 0, -50, -100, -50}},
                           shape{"100*pulse(x + 1, 0.5)", {100, 100, 100, 100, 0, 0, 0, 0}}}) {
        gen({s.formula, "--length", "8", "--scale", "exact", "-o", "shape.wfm"});
        std::vector<int> levels;
        for (auto row : read_wave("shape.wfm").samples) levels.push_back(127 - row);
        EXPECT_EQ(levels, s.levels) << s.formula;
    }
}

TEST(tool_gen, noise_is_the_same_for_the_same_seed) {
    scratch_directory dir;
    gen({"noise()", "--length", "500", "--seed", "7", "-o", "a.wfm"});
    gen({"noise()", "--length", "500", "--seed", "7", "-o", "b.wfm"});
    gen({"noise()", "--length", "500", "--seed", "8", "-o", "c.wfm"});
    EXPECT_EQ(read_file_bytes("a.wfm"), read_file_bytes("b.wfm"));
    EXPECT_NE(read_file_bytes("a.wfm"), read_file_bytes("c.wfm"));
    const auto samples = read_wave("a.wfm").samples;
    // A generator cycling through a few values could pass the two checks above; more than 100
    // distinct rows among 500 samples rule that out.
    EXPECT_GT(std::set<int>(samples.begin(), samples.end()).size(), 100u) << "every sample draws anew";
}

// Each bad formula is one line that says where, exit 1, and the file that was there stays.
TEST(tool_gen, bad_formulas_say_where_and_write_nothing) {
    scratch_directory dir;
    struct bad {
        std::string formula, message;
    };
    // Columns count from 1, and a missing ')' is reported one past the end: 10 characters, column
    // 11. Errors in the values name the first sample that fails. With 1000 samples x is i / 1000,
    // so x - 0.5 is zero at sample 500, and exp(1000*x) is exp(i), which leaves the range of a
    // double between 709 and 710.
    const bad cases[] = {
        {"sin(2*pi*x))", "gen: at column 12: unexpected ')'\n"},
        {"sin(2*pi*x", "gen: at column 11: missing ')'\n"},
        {"2**x", "gen: at column 3: unexpected '*'\n"},
        {"sin(x) 3", "gen: at column 8: unexpected '3'\n"},
        {"foo(x)", "gen: at column 1: unknown name 'foo'\n"},
        {"sin(x, 2)", "gen: at column 9: too many arguments for sin()\n"},
        {"pulse(x)", "gen: at column 8: too few arguments for pulse()\n"},
        {"n = 2*n", "gen: at column 3: unexpected '='\n"},
        {"", "gen: the formula is empty\n"},
        {"1, 2", "gen: the formula gives more than one value: a ',' outside a function's arguments\n"},
        {"1/(x-0.5)", "gen: at sample 500: the formula gives infinity (a division by zero, log(0) or an overflow)\n"},
        {"exp(1000*x)", "gen: at sample 710: the formula gives infinity (a division by zero, log(0) or an overflow)\n"},
        {"log(x-0.5)", "gen: at sample 0: the formula gives no number (a log or root of a negative number, or 0/0)\n"},
        {"square(x, 2)", "gen: at sample 0: square(): the duty 2 is outside 0 to 1\n"},
        {"200", "gen: sample 0: 200 is outside the levels -128 to 127 (--clip clamps it)\n"},
    };
    const bytes old_file = {1, 2, 3};
    write_file_bytes("out.wfm", old_file);
    for (const bad& c : cases) {
        // Exact scaling matters for the formula 200, which fitting would bring into range instead
        // of refusing.
        const auto run = run_tool({"gen", c.formula, "--length", "1000", "--scale", "exact", "-o", "out.wfm"});
        EXPECT_EQ(run.status, 1) << c.formula;
        EXPECT_EQ(run.err, c.message) << c.formula;
        EXPECT_EQ(read_file_bytes("out.wfm"), old_file) << c.formula;
    }
    const auto no_length = run_tool({"gen", "x", "-o", "new.wfm"});
    EXPECT_EQ(no_length.status, 2);
    EXPECT_EQ(no_length.err, "gen: give the loop's --length N or its --freq HZ\n");
    // The listing also catches leftovers under other names, besides showing that new.wfm was not
    // created.
    EXPECT_EQ(directory_listing(), std::vector<std::string>{"out.wfm"});
}

TEST(tool_gen, the_band_limited_forms_hold_only_their_own_harmonics) {
    // Seven periods a loop: harmonics 1 to 6 of the loop belong to no harmonic of the shape.
    // The naive forms fold what lies above n/2 back there; the band-limited ones leave only
    // the rounding to 8 bits.
    struct shape_case {
        const char* naive;
        const char* band_limited;
    };
    // 1000 is not a multiple of 7, so folded harmonics can land between the shape's own. The
    // square's harmonic 143 is harmonic 7 * 143 = 1001 of the loop, and 1000 samples cannot tell
    // it from harmonic 1.
    const shape_case shapes[] = {{"square(7*x, 0.5)", "square_bl(7, 0.5)"},
                                 {"saw(7*x)", "saw_bl(7)"},
                                 {"pulse(7*x, 0.25)", "pulse_bl(7, 0.25)"}};
    scratch_directory dir;
    for (const shape_case& shape : shapes) {
        SCOPED_TRACE(shape.band_limited);
        // The loudest of loop harmonics 1 to 6, for the naive form at index 0 and the band-limited
        // one at index 1.
        double folded[2] = {0, 0};
        for (const int band_limited : {0, 1}) {
            gen({band_limited ? shape.band_limited : shape.naive, "--length", "1000", "-o", "shape.wfm"});
            const auto harmonics = spectrum_of("shape.wfm", 7)["harmonics"];
            // Harmonic 7 of the loop is the shape's fundamental. Its amplitude shows that the wave
            // is there, so a flat output cannot pass as free of folding.
            EXPECT_GT(harmonics[6]["amplitude"].get<double>(), 40);
            for (std::size_t k = 0; k < 6; ++k)
                folded[band_limited] = std::max(folded[band_limited], harmonics[k]["amplitude"].get<double>());
        }
        // The naive form has to fold visibly, or the limit for the other form would prove nothing.
        EXPECT_GT(folded[0], 0.4);
        EXPECT_LT(folded[1], 0.15);

        // A duty that changes from sample to sample is summed sample by sample once a few
        // tables of the loop are made: the first 20 samples make them, the rest must agree.
        const std::string levels = std::string("50*") + shape.band_limited;
        // Both files use exact scaling, because fitting would let the different first 20 samples
        // change the scale of the rest.
        gen({levels, "--scale", "exact", "--length", "999", "-o", "table.wfm"});
        gen({"i < 20 ? 50*square_bl(1, 0.001*(i+1)) : " + levels, "--scale", "exact", "--length", "999", "-o",
             "summed.wfm"});
        const auto table = read_wave("table.wfm").samples, summed = read_wave("summed.wfm").samples;
        EXPECT_TRUE(std::equal(table.begin() + 20, table.end(), summed.begin() + 20));
    }
    const auto bad = run_tool({"gen", "square_bl(2.5, 0.5)", "--length", "10", "-o", "bad.wfm"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "gen: at sample 0: square_bl(): the cycles 2.5 are not a whole number from 1 to n\n");
}

TEST(tool_gen, header_text_goes_into_the_editors_code_page) {
    struct header_case {
        std::string given;
        int status;
        std::string stored, err;
    };
    const std::string mu = "\xC2\xB5";
    // Literals such as "\xB1" "5" are split because a hex escape takes in the hex digits that
    // follow it. The limit counts characters, not UTF-8 bytes: 57 letters and a two-byte sign make
    // 58 and fit, one letter more is refused. The snowman and the stray byte become one '?' each,
    // with a message but status 0.
    const header_case cases[] = {
        {"10 " + mu + "s \xC2\xB1" "5 \xC2\xB0" "C \xCE\xA9 \xC3\xA9t\xC3\xA9 \xE2\x94\x80", 0,
         "10 \xE6s \xF1" "5 \xF8" "C \xEA \x82t\x82 \xC4", ""},
        {std::string(57, 'a') + mu, 0, std::string(57, 'a') + "\xE6", ""},  // 58 characters, 59 bytes
        {"snow \xE2\x98\x83 \xFF", 0, "snow ? ?",
         "gen: --header: 2 characters have no glyph in the editor's font (code page 437), written as '?'\n"},
        {std::string(58, 'a') + mu, 1, "", "gen: --header has 59 characters; a header holds 58\n"},
    };
    scratch_directory dir;
    for (const header_case& c : cases) {
        SCOPED_TRACE(c.given);
        // Otherwise the previous case's file could be read in place of one that was not written.
        std::filesystem::remove("h.wfm");
        const auto run = run_tool({"gen", "0", "--length", "4", "--header", c.given, "-o", "h.wfm"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        if (c.status != 0) continue;
        const std::string header = read_wave("h.wfm").header;
        EXPECT_EQ(header.substr(0, header.find_last_not_of(' ') + 1), c.stored);
        const auto info = nlohmann::json::parse(run_tool({"info", "--json", "h.wfm"}).out);
        // After a substitution the '?' stays, and that stored text is plain ASCII, so it reads the
        // same in UTF-8.
        EXPECT_EQ(info["header"], c.err.empty() ? c.given : c.stored);  // back as UTF-8
    }
}

TEST(tool_gen, every_harmonic_of_a_long_loop_is_its_fourier_sum) {
    // Each way of summing against the sum itself: all harmonics of 1000 samples (small
    // factors) from the mixed-radix FFT, of 997 (prime) from Bluestein's, a few directly.
    struct length_case {
        int n, harmonics;
    };
    scratch_directory dir;
    for (const length_case c : {length_case{1000, 500}, length_case{997, 498}, length_case{997, 20}}) {
        const int n = c.n;
        SCOPED_TRACE(std::to_string(n) + " samples, " + std::to_string(c.harmonics) + " harmonics");
        // Noise spreads energy over the harmonics, so an error has something to show up in. The
        // expected values come from the file itself and do not depend on the seed.
        gen({"0.8*noise() + 0.2*sin(2*pi*3*x)", "--length", std::to_string(n), "-o", "noise.wfm"});
        const wfm_waveform wave = read_wave("noise.wfm");
        const auto harmonics = spectrum_of("noise.wfm", c.harmonics)["harmonics"];
        ASSERT_EQ(harmonics.size(), static_cast<std::size_t>(c.harmonics));
        // Steps of 7 keep the direct sums few. Of 500 harmonics the last one taken is 498, so
        // harmonic n/2, where the factor 2/n would count the sum twice, is not compared.
        for (int k = 1; k <= c.harmonics; k += 7) {
            std::complex<double> sum = 0;
            for (int i = 0; i < n; ++i)
                sum += double(127 - wave.samples[std::size_t(i)]) * std::polar(1.0, -2 * M_PI * k * i / n);
            const auto& h = harmonics[std::size_t(k - 1)];
            // A cosine of amplitude A sums to A * n / 2 at its own harmonic, so 2 / n gives A
            // back.
            EXPECT_NEAR(h["amplitude"].get<double>(), 2 * std::abs(sum) / n, 1e-9) << k;
            EXPECT_NEAR(h["phase"].get<double>(), std::arg(sum) * 180 / M_PI, 1e-6) << k;
        }
    }
}

TEST(tool_gen, spectrum_table_and_bars) {
    scratch_directory dir;
    gen({"sin(2*pi*x) + 0.5*sin(4*pi*x)", "--length", "400", "--clock", "medium", "-o", "two.wfm"});
    const auto table = run_tool({"spectrum", "two.wfm", "--harmonics", "3"});
    ASSERT_EQ(table.status, 0) << table.err;
    // 250000 Hz / 400 samples = 625 Hz. The second harmonic has half the amplitude: 20*log10(0.5)
    // = -6.02 dB.
    EXPECT_NE(table.out.find("two.wfm: 400 samples at 250 kHz, loop 625 Hz"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("-6.02"), std::string::npos) << table.out;

    const auto bars = run_tool({"spectrum", "two.wfm", "--harmonics", "3", "--png", "bars.png", "--json"});
    ASSERT_EQ(bars.status, 0) << bars.err;
    EXPECT_EQ(nlohmann::json::parse(bars.out)["harmonics"].size(), 3u);
    indexed_image chart;
    std::string error;
    ASSERT_TRUE(read_png("bars.png", chart, error)) << error;
    EXPECT_EQ(chart.width, 640);

    // A harmonic louder than the fundamental tops the scale instead of being cut at 0 dB:
    // the blue bar of harmonic 3 (+10.5 dB) rises above the fundamental's red one.
    gen({"0.3*sin(2*pi*x) + sin(6*pi*x)", "--length", "400", "-o", "loud.wfm"});
    ASSERT_EQ(run_tool({"spectrum", "loud.wfm", "--harmonics", "3", "--png", "loud.png"}).status, 0);
    ASSERT_TRUE(read_png("loud.png", chart, error)) << error;
    // The topmost row of each colour, indexed by pixel value, which must stay below 16. The
    // chart's height stands for a colour not seen, so a missing blue bar fails the comparison.
    int top_of[16];
    std::fill(std::begin(top_of), std::end(top_of), chart.height);
    // Rows are scanned from the bottom up, so the last y stored for a colour is its highest point.
    for (int y = chart.height - 1; y >= 0; --y)
        for (int x = 0; x < chart.width; ++x) top_of[chart.pixels[std::size_t(y * chart.width + x)]] = y;
    EXPECT_LT(top_of[BLUE] + 20, top_of[RED]);

    // More harmonics than the loop holds stop at N / 2, and say so; an empty waveform has
    // none to show.
    gen({"sin(2*pi*x)", "--length", "6", "-o", "short.wfm"});
    const auto capped = run_tool({"spectrum", "short.wfm", "--harmonics", "20", "--json"});
    EXPECT_EQ(capped.status, 0);
    EXPECT_EQ(nlohmann::json::parse(capped.out)["harmonics"].size(), 3u);
    EXPECT_EQ(capped.err, "spectrum: short.wfm: --harmonics 20 is more than N/2 of its 6 samples; showing 3\n");
    wfm_waveform unknown_clock = read_wave("short.wfm");
    // Spectrum has no rate for this clock code, so frequencies become null, while dB values are
    // relative to the fundamental and remain.
    unknown_clock.clock_code = 5;
    write_file_bytes("unknown.wfm", encode_wfm(unknown_clock));
    const auto no_rate = spectrum_of("unknown.wfm", 2);
    EXPECT_TRUE(no_rate["sample_rate"].is_null());
    EXPECT_TRUE(no_rate["harmonics"][0]["frequency"].is_null());
    EXPECT_EQ(no_rate["harmonics"][0]["db"], 0.0);
    write_file_bytes("empty.wfm", encode_wfm({}));
    const auto empty = run_tool({"spectrum", "empty.wfm", "--png", "empty.png"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "spectrum: empty.wfm: the waveform has no samples\n");
    EXPECT_FALSE(fs::exists("empty.png"));
}

}  // namespace
