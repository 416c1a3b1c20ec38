#pragma once
// What export, import and info do with an instrument profile: the instruments room wired to
// the input and output files and the tool's resampler. The commands call these from a hook.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/inputs/imported_values.h"
#include "cli/instruments/playback_plan.h"
#include "waveform/wfm_codec.h"

namespace CLI {
class App;
}

// A WFM's loop as levels, and its loop frequency when its clock is known.
struct wfm_loop {
    std::vector<double> levels;
    std::optional<double> frequency;
};
wfm_loop loop_of(const wfm_waveform& wave);

struct profile_options {
    std::string profile;  // --profile NAME; empty: the command's own formats
    plan_options plan;
};

// --profile and the planner's options (--freq, --length, --scale, --amplitude, and --offset
// where a file is written); `excluded` are the command's options that --profile replaces.
// `what_it_does` is added to the command's description.
void add_profile_options(CLI::App& command, profile_options& options, bool writes_file,
                         const std::vector<std::string>& excluded, const std::string& what_it_does);

// import's --profile, for an instrument's headerless file, and what the help says of native files.
void add_native_import_option(CLI::App& command, std::string& profile);

// export --profile: the WFM `input` as the profile's own file `output` ("-": its first file).
void export_for_profile(const std::string& input, const std::string& output, const profile_options& options);

// import: the values of an instrument's own file, told by content or by `profile`; none when
// the bytes are no native file, for the table and sound readers.
std::optional<imported_values> native_input(std::span<const unsigned char> bytes, const std::string& source,
                                            const std::string& profile);

// info --profile: the planner's report for each of the WFM `files`.
void info_for_profile(const std::vector<std::string>& files, const profile_options& options, bool json);
