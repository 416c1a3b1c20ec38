#pragma once
// A loop of levels into an instrument's own file and back: what export --profile and import
// do with native files, apart from reading and writing the files on disk.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/instruments/playback_plan.h"

// plan_playback, naming `source` (the loop's file) in the errors it throws.
playback_plan plan_for(std::span<const double> levels, std::optional<double> loop_frequency,
                       const instrument_profile& profile, const plan_options& options, const loop_resampler& resample,
                       const std::string& source);

// The file `format` (one of the profile's) for the loop, and the plan that made it. `source`
// names the loop in errors: a loop that does not fit a range of points without --length, an
// option the plan refuses, a file that states a clock the loop does not have.
struct native_file {
    std::vector<unsigned char> bytes;
    playback_plan plan;
};
native_file native_file_of(std::span<const double> levels, std::optional<double> loop_frequency,
                           const native_format& format, const plan_options& options, const loop_resampler& resample,
                           const std::string& source, const std::optional<std::string>& header);

// The native format of a file: told by its content, else the headerless file of `profile`.
// None when nothing marks it as native and no profile is given, so that it is read as a
// table or sound; a usage error when `path` ends in a headerless format's extension and no
// profile is given; a tool_error when the content is not the profile's.
const native_format* native_format_of_file(std::span<const unsigned char> bytes, std::string_view path,
                                           const instrument_profile* profile);

// The levels of a native file and the rate its points play at, if it states one.
struct native_loop {
    std::vector<int> levels;
    std::optional<double> sample_rate;  // Sa/s: a stated rate, or a stated frequency times the points
};
native_loop native_loop_of(const native_format& format, std::span<const unsigned char> bytes,
                           const std::string& source);

// The WFM clock that plays `sample_rate`: exactly, or else the nearest by ratio.
struct wfm_clock_pick {
    int clock_code;
    bool exact;
};
wfm_clock_pick wfm_clock_nearest(double sample_rate);
