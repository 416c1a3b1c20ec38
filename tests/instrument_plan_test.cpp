// The planner's figures and warnings, and the profile listing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cli/instruments/playback_plan.h"
#include "cli/instruments/profile_listing.h"
#include "cli/tool_error.h"

namespace {

// One period, rounded to whole levels. With 1000 points and the default amplitude, point 250 is
// 127 and point 750 is -127, so level -128 is not reached.
std::vector<double> sine(std::size_t length, double amplitude = 127) {
    std::vector<double> levels(length);
    for (std::size_t i = 0; i < length; ++i)
        levels[i] = std::round(amplitude * std::sin(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(length)));
    return levels;
}

// Nearest-sample resizing, recording the counts asked for.
struct recording_resampler {
    std::vector<std::size_t> lengths;
    // The callback holds a pointer to this object, so the recorder must outlive the plan_playback
    // call that uses it.
    loop_resampler callback() {
        return [this](std::span<const double> loop, std::size_t length) {
            lengths.push_back(length);
            std::vector<double> out(length);
            // The division rounds down, which keeps the index inside the loop: stretching 1000
            // points to 2048, the last one reads 2047 * 1000 / 2048 = 999.
            for (std::size_t i = 0; i < length; ++i) out[i] = loop[i * loop.size() / length];
            return out;
        };
    }
};

bool any_warning_has(const playback_plan& plan, const std::string& text) {
    return std::any_of(plan.warnings.begin(), plan.warnings.end(),
                       [&](const std::string& warning) { return warning.find(text) != std::string::npos; });
}

// Returns the message of the tool_error that the call throws, after checking its exit code. If
// nothing is thrown it returns "no error", so the caller's comparison fails with a readable text.
std::string failure_of(const std::function<void()>& plan) {
    try {
        plan();
    } catch (const tool_error& error) {
        EXPECT_EQ(error.exit_code, exit_bad_input);
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST(instrument_plan, sample_rate_instruments_get_points_times_frequency) {
    const auto plan = plan_playback(sine(1000), 1000.0, profile_named("keysight-33500"), {}, {});
    EXPECT_EQ(plan.points, 1000u);
    EXPECT_FALSE(plan.resampled);
    // The setting is a sample rate here: 1000 points * 1000 Hz.
    EXPECT_EQ(plan.setting, 1e6);
    EXPECT_EQ(plan.frequency, 1000.0);
    EXPECT_EQ(plan.frequency_error, 0.0);
    // The sine reaches levels -127..127.
    EXPECT_EQ(plan.codes_used.lo, -32511);
    EXPECT_EQ(plan.codes_used.hi, 32511);
    // Level 127 becomes 127 * 32767 / 128 = 32511. Counting both ends and zero, -32511..32511 is 2
    // * 32511 + 1 = 65023 codes.
    EXPECT_NEAR(plan.bits_used, std::log2(65023), 1e-9);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(plan.warnings.empty()) << plan.warnings.front();
}

TEST(instrument_plan, fixed_counts_resample_and_dds_instruments_take_the_frequency) {
    recording_resampler resampler;
    plan_options options;
    options.frequency = 2500;
    const auto plan = plan_playback(sine(1000), 1000.0, profile_named("jds6600"), options, resampler.callback());
    EXPECT_EQ(resampler.lengths, std::vector<std::size_t>{2048});
    EXPECT_EQ(plan.points, 2048u);
    EXPECT_TRUE(plan.resampled);
    EXPECT_EQ(plan.codes.size(), 2048u);
    // The option's 2500 Hz replaces the loop's own 1000 Hz. This instrument is set by the
    // waveform's frequency, so the setting is not multiplied by the 2048 points.
    EXPECT_EQ(plan.setting, 2500.0);
    EXPECT_EQ(plan.frequency, 2500.0);
    EXPECT_TRUE(any_warning_has(plan, "resampled to the 2048 that jds6600 takes"));
}

TEST(instrument_plan, the_wfm_clock_nearest_the_frequency_and_its_error) {
    // 256 points at 1 kHz: the clocks give 7812.5, 976.5625 and 30.5 Hz.
    const auto plan = plan_playback(sine(256), 1000.0, profile_named("pulsora"), {}, {});
    EXPECT_EQ(plan.setting, 250000.0);
    EXPECT_EQ(plan.frequency, 976.5625);
    // The error is signed and relative to the wanted frequency: (976.5625 - 1000) / 1000 =
    // -0.0234375.
    EXPECT_NEAR(*plan.frequency_error, -0.0234375, 1e-12);
    EXPECT_TRUE(any_warning_has(plan, "no sample rate of pulsora plays 1000 Hz exactly: it plays 976.562 Hz"));
    EXPECT_EQ(plan.codes_used.hi, 255);  // the WFM's bytes, 128 + level
}

TEST(instrument_plan, scale_fit_uses_the_whole_range) {
    plan_options options;
    options.amplitude = 4;
    const auto quiet = sine(100, 10);
    const auto level = plan_playback(quiet, 1000.0, profile_named("tek-afg3000"), options, {});
    options.scaling = code_scaling::fit;
    const auto fit = plan_playback(quiet, 1000.0, profile_named("tek-afg3000"), options, {});
    // Peaks of 10 levels either way span 20 of 256 levels. Over codes 0..16382 that is 20 * 16382
    // / 256, about 1280 steps and so 1281 codes, and the same share of 4 V is 0.3125 V.
    EXPECT_NEAR(level.bits_used, std::log2(1281), 0.01);
    EXPECT_NEAR(level.peak_to_peak, 4 * 20 / 256.0, 0.01);
    EXPECT_EQ(fit.codes_used.lo, 0);
    EXPECT_EQ(fit.codes_used.hi, 16382);
    // The quietest and loudest points now sit on the end codes, so the wave takes up the full 4 V.
    EXPECT_DOUBLE_EQ(fit.peak_to_peak, 4);
}

TEST(instrument_plan, warnings_for_counts_frequencies_and_clicks) {
    const auto& keysight = profile_named("keysight-33500");
    recording_resampler resampler;
    const auto too_long = plan_playback(sine(70000), 10.0, keysight, {}, resampler.callback());
    EXPECT_TRUE(too_long.needs_length);
    EXPECT_TRUE(any_warning_has(too_long, "70000 points do not fit keysight-33500's 8..65536"));
    // The waveform's own frequency out of range is a warning; it plays at the top rate.
    const auto fast = plan_playback(sine(1000), 1e6, keysight, {}, {});
    // 1000 points at 1 MHz would need 1e9 samples a second. The plan stops at 160e6, which plays
    // the loop at 160000 Hz, the upper limit the warning names.
    EXPECT_EQ(fast.setting, 160e6);
    EXPECT_TRUE(any_warning_has(fast, "the loop's 1e+06 Hz is outside the 1e-09..160000 Hz keysight-33500 plays"));
    std::vector<double> ramp(256);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<double>(i) - 128;
    // The ramp ends on 127 and starts again at -128, so the loop's join is a jump of 255 levels.
    EXPECT_TRUE(any_warning_has(plan_playback(ramp, 100.0, keysight, {}, {}), "join jumps by 100% of full scale"));

    // A count in steps gets the next step up: padding.
    instrument_profile stepped = keysight;
    // Least, most and step, set on a copy so that the shared profile stays as it is. Ten points
    // fall between the allowed 8 and 12.
    stepped.points = {8, 64, 4};
    const auto padded = plan_playback(sine(10), 100.0, stepped, {}, resampler.callback());
    EXPECT_EQ(padded.points, 12u);
    EXPECT_TRUE(any_warning_has(padded, "8..64 in steps of 4: it needs padding or resampling (--length 12)"));
}

TEST(instrument_plan, bad_options_are_errors) {
    const auto& keysight = profile_named("keysight-33500");
    plan_options options;
    options.frequency = 0;
    EXPECT_EQ(failure_of([&] { plan_playback(sine(100), {}, keysight, options, {}); }), "--freq 0 is not above 0 Hz");
    // The limit depends on the count: 160e6 samples a second over 100 points is 1.6e6 Hz. Unlike a
    // loop's own frequency, which only brings a warning, a --freq beyond the limit is an error.
    options.frequency = 1e7;
    EXPECT_EQ(failure_of([&] { plan_playback(sine(100), {}, keysight, options, {}); }),
              "--freq 1e+07 Hz is above the 1.6e+06 Hz that keysight-33500 plays at 100 points");
    plan_options silent;
    silent.amplitude = 0;
    EXPECT_EQ(failure_of([&] { plan_playback(sine(100), {}, keysight, silent, {}); }), "--amplitude 0 is not a voltage above 0 V");
    plan_options length;
    length.length = 4;
    EXPECT_EQ(failure_of([&] { plan_playback(sine(100), {}, keysight, length, {}); }),
              "--length 4 is outside keysight-33500's 8..65536 points");
    EXPECT_EQ(failure_of([] { profile_named("rigol"); }),
              "no profile 'rigol'; the profiles are keysight-33500, siglent-sdg, rigol-dg, tek-afg3000, "
              "feeltech-fy6900, jds6600, hantek-dso2000, pulsora");
    // A file that states its clock needs a frequency to state.
    const auto no_clock = plan_playback(sine(100), {}, keysight, {}, {});
    // A loop without a frequency can still be planned, but the plan has no setting. The error
    // comes only when native_wave_of needs a clock to state in the Keysight file.
    EXPECT_FALSE(no_clock.setting);
    EXPECT_NE(failure_of([&] { native_wave_of(no_clock, native_format_of(file_format::keysight_arb), {}); })
                  .find("give --freq"),
              std::string::npos);
}

TEST(instrument_plan, listing_names_every_profile_and_marks_unverified_facts) {
    const nlohmann::json listing = profiles_json();
    std::vector<std::string> names;
    for (const auto& profile : listing) names.push_back(profile["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"keysight-33500", "siglent-sdg", "rigol-dg", "tek-afg3000",
                                               "feeltech-fy6900", "jds6600", "hantek-dso2000", "pulsora"}));
    // The indexes rely on the order checked above: 1 is siglent-sdg and 7 is pulsora.
    EXPECT_EQ(listing[1]["transports"][0], (nlohmann::json{{"kind", "tcp"}, {"port", 5025}, {"mark", "unverified"},
                                                           {"detail", "raw SCPI, no banner"}}));
    EXPECT_EQ(listing[7]["setting"]["rates"], (nlohmann::json{2000000.0, 250000.0, 7812.5}));
    const std::string text = profiles_text();
    // The text puts a fact's mark in brackets after it, "one source" or "unverified", and a fact
    // without a mark, such as the codes, gets none.
    EXPECT_NE(text.find("siglent-sdg: Siglent SDG1000X / SDG2000X / SDG6000X\n"
                        "  files: siglent-bin (.bin), siglent-csv (.csv)\n"
                        "  points: 8..16384 (one source)\n"
                        "  codes: -32767..32767\n"
                        "  sample rate: 1e-06..30000000 Sa/s (unverified)\n"
                        "  transports: tcp 5025 raw SCPI, no banner (unverified), tcp 5024 telnet-style, greets with a banner\n"),
              std::string::npos)
        << text;
}
