// Writes a seed for each native reader's fuzz target with the format's own writer: a sine loop
// planned for the format's profile, into DIRECTORY/FORMAT_reader/seed (FORMAT as in its target).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "cli/instruments/playback_plan.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: native_fuzz_seeds DIRECTORY\n");
        return 2;
    }
    for (const native_format& format : native_formats()) {
        if (format.format == file_format::wfm) continue;  // the WFM reader has its own target and seeds
        const instrument_profile& profile = profile_named(format.profile);
        const std::size_t length = profile.points.fixed() ? profile.points.min : 64;
        std::vector<double> levels;
        for (std::size_t i = 0; i < length; ++i)
            levels.push_back(std::round(127 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / length)));
        const auto plan = plan_playback(levels, 1000.0, profile, {}, {});
        const auto bytes = format.write(native_wave_of(plan, format, {}));
        std::string target = format.name;
        for (char& c : target) c = c == '-' ? '_' : c;
        const auto directory = std::filesystem::path(argv[1]) / (target + "_reader");
        std::filesystem::create_directories(directory);
        std::ofstream(directory / "seed", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}
