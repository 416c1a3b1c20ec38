// The one level<->code mapping at every profile's code range, and --scale fit.
#include <gtest/gtest.h>

#include "cli/instruments/instrument_profiles.h"
#include "cli/instruments/level_codes.h"

TEST(instrument_codes, levels_map_to_each_profiles_codes_and_back) {
    // The middle code each maker documents as zero.
    const std::map<std::string, int> zero_codes = {
        {"keysight-33500", 0},  {"siglent-sdg", 0}, {"rigol-dg", 8192}, {"tek-afg3000", 8191},
        {"feeltech-fy6900", 8192}, {"jds6600", 2048}, {"hantek-dso2000", 2048}, {"pulsora", 128}};
    for (const instrument_profile& profile : instrument_profiles()) {
        SCOPED_TRACE(profile.name);
        const code_range codes = profile.codes.codes;
        EXPECT_EQ(code_of_level(-128, codes), codes.lo);
        EXPECT_EQ(code_of_level(0, codes), zero_codes.at(profile.name));
        // 127 is one level short of the top: the top code is the edge of level 128 (but for
        // the WFM's 256 codes, checked below).
        const double step = (codes.hi - codes.lo) / 256.0;
        if (codes.hi - codes.lo != 255) {
            EXPECT_NEAR(code_of_level(127, codes), codes.hi - step, 0.5 + 1e-9);
        }
        for (int level = -128; level <= 127; ++level) ASSERT_EQ(level_of_code(code_of_level(level, codes), codes), level);
        // Codes past either end clamp, and a level past the range stays inside it.
        EXPECT_EQ(level_of_code(codes.hi, codes), 127);
        EXPECT_EQ(level_of_code(codes.lo - 1000, codes), -128);
        EXPECT_EQ(code_of_level(200, codes), codes.hi);
    }
    // The WFM's 256 codes hold each level as itself, the stored byte 128 + level.
    EXPECT_EQ(code_of_level(127, {0, 255}), 255);
    // Siglent's full int16 range: -32768 reads as the lowest level.
    EXPECT_EQ(level_of_code(-32768, {-32767, 32767}), -128);
    // Halves round away from zero on both sides of the middle.
    EXPECT_EQ(code_of_level(64, {0, 2}), 2);   // 1.5
    EXPECT_EQ(code_of_level(-64, {-2, 0}), -2);  // -1.5
}

TEST(instrument_codes, fit_spreads_the_loop_over_the_whole_range) {
    const std::vector<double> quiet = {-10, 0, 10, 5};
    EXPECT_EQ(fit_codes(quiet, {0, 16383}), (std::vector<int>{0, 8192, 16383, 12287}));
    // A flat loop has no span to spread: it stays at its level's code.
    const std::vector<double> flat = {64, 64};
    EXPECT_EQ(fit_codes(flat, {0, 4095}), (std::vector<int>{3071, 3071}));
    // Volts on the scale of an amplitude and offset: 1 Vpp about 0.5 V.
    EXPECT_EQ(level_on_scale(0.25, {0.5, 0.5}), -64);
    EXPECT_EQ(level_on_scale(1.0, {0.5, 0.5}), 127);
}
