// info: what a WFM file holds and how the generator plays it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/commands/commands.h"
#include "cli/commands/profile_conversion.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/inputs/wfm_probe.h"
#include "cli/signal/waveform_stats.h"
#include "cli/tool_error.h"
#include "cli/units_text.h"
#include "cli/wfm_header.h"

namespace {

// A profile name decides which path the command takes: with one, run_info hands everything to
// info_for_profile; without one, the WFM files are described as they are.
struct info_options {
    std::vector<std::string> files;
    bool json = false;
    profile_options profile;
};

// Gives every file an object with the same keys. An unknown clock code has no positive rate, which
// turns its range, rate, loop frequency and period into null.
nlohmann::json json_of(const std::string& name, const wfm_decoded& decoded) {
    const wfm_waveform& wave = decoded.wave;
    const auto range = clock_range_of(wave.clock_code);
    const auto stats = stats_of(wave);
    const auto n = wave.samples.size();
    nlohmann::json info{{"file", name},
                        {"header", header_utf8(wave.header)},
                        {"length", n},
                        {"clock_code", wave.clock_code},
                        {"clock_range", range.rate > 0 ? nlohmann::json(range.name) : nlohmann::json()},
                        {"sample_rate", range.rate > 0 ? nlohmann::json(range.rate) : nlohmann::json()},
                        {"reserved", wave.reserved}};
    // Guards both divisions below: the period divides by the rate, the loop frequency by the
    // length. With 500 samples at 1000000 Hz they come to 2000 Hz and 0.0005 s.
    const bool plays = range.rate > 0 && n > 0;
    info["loop_frequency"] = plays ? nlohmann::json(range.rate / static_cast<double>(n)) : nlohmann::json();
    info["period"] = plays ? nlohmann::json(static_cast<double>(n) / range.rate) : nlohmann::json();
    // Filled with null first, so the keys are there even when stats_of has nothing to give; the
    // block below then overwrites them.
    for (const char* key : {"minimum", "maximum", "mean", "peak_to_peak", "dc_offset", "join_step"})
        info[key] = nullptr;
    if (stats) {
        info["minimum"] = stats->minimum;
        info["maximum"] = stats->maximum;
        info["mean"] = stats->mean;
        // Levels are signed, so the difference covers both sides of the zero line: from -100 to 90
        // is 190.
        info["peak_to_peak"] = stats->maximum - stats->minimum;
        info["dc_offset"] = stats->mean;
        info["join_step"] = stats->join_step;
    }
    info["warnings"] = wfm_strict_problems(decoded);
    return info;
}

// The text counterpart of json_of. Where that writes null, this leaves the line out, except for
// the clock, whose code is shown even when its range is unknown.
void print_text(const std::string& name, const wfm_decoded& decoded) {
    const wfm_waveform& wave = decoded.wave;
    const auto range = clock_range_of(wave.clock_code);
    const auto n = wave.samples.size();
    std::printf("%s\n", name.c_str());
    std::printf("  header      %s\n", shown_header(wave.header).c_str());
    std::printf("  length      %zu samples\n", n);
    if (range.rate > 0)
        std::printf("  clock       %d, %s range, %s\n", wave.clock_code, range.name, hertz_text(range.rate).c_str());
    else
        std::printf("  clock       %d, unknown range\n", wave.clock_code);
    if (range.rate > 0 && n > 0)
        std::printf("  loop        %s, period %s\n", hertz_text(range.rate / static_cast<double>(n)).c_str(),
                    seconds_text(static_cast<double>(n) / range.rate).c_str());
    if (const auto stats = stats_of(wave)) {
        std::printf("  level       minimum %d, maximum %d, mean %.2f, peak-to-peak %d\n", stats->minimum,
                    stats->maximum, stats->mean, stats->maximum - stats->minimum);
        // The same number as the mean above, since levels are counted from the zero line; the sign
        // is printed to show which way the loop sits.
        std::printf("  DC offset   %+.2f levels from the zero line\n", stats->mean);
        std::printf("  loop join   step %+d levels from the last sample back to sample 0\n", stats->join_step);
    }
    for (const std::string& warning : wfm_strict_problems(decoded)) std::printf("  warning:    %s\n", warning.c_str());
}

void run_info(const info_options& options) {
    // Leaves at once, because info_for_profile makes its own check for repeated standard input and
    // reports its own failures.
    if (!options.profile.profile.empty()) return info_for_profile(options.files, options.profile, options.json);
    // Standard input can be read only once, so naming it twice is refused before the first file is
    // printed.
    refuse_repeated_standard_input(options.files);
    bool failed = false;
    bool first = true;
    for (const std::string& path : options.files) {
        const std::string name = input_name(path);
        // Declared outside the try block so that only the reading is covered by the catch, while
        // the printing below can still use the result.
        wfm_decoded decoded;
        try {
            decoded = probed_wfm(path);
        } catch (const tool_error& error) {
            // A file that cannot be read is reported and skipped, and the rest are still shown.
            // Only tool_error is treated so; other exceptions end the run.
            std::cerr << "info: " << error.what() << '\n';
            failed = true;
            continue;
        }
        if (options.json) {
            // A file name need not be UTF-8, which JSON must be: what is not becomes U+FFFD.
            std::cout << json_of(name, decoded).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        } else {
            // first turns false only after a file has been printed, as the continue above skips
            // that step. An unreadable first file therefore leaves no blank line ahead of the
            // second.
            if (!first) std::printf("\n");
            print_text(name, decoded);
        }
        first = false;
    }
    // Pushes the printed text out before the throw below, so the results do not depend on how the
    // failure is handled further up.
    std::fflush(stdout);
    // Each reason is already on standard error; this throw only makes the command as a whole end
    // in failure, once every file has had its turn.
    if (failed) throw bad_input("");
}

}  // namespace

void add_info_command(CLI::App& app) {
    auto options = std::make_shared<info_options>();
    auto* command =
        app.add_subcommand("info", "Show the header, length, clock, loop frequency and levels of WFM files");
    command->add_option("FILE", options->files, "WFM files, - for standard input")->required();
    command->add_flag("--json", options->json, "One JSON object per file, one per line");
    // The false leaves out --offset, which is offered only to commands that write a file, and the
    // empty list means --profile excludes no other option.
    add_profile_options(*command, options->profile, false, {},
                        "With --profile, what that instrument will play: its points, setting, frequency and error, "
                        "codes, bits and warnings.");
    command->callback([options] { run_info(*options); });
}
