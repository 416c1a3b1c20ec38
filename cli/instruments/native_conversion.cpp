/*
 * Joins the planner, the format table and the codecs into whole conversions. Going out, a loop is
 * planned, the plan's codes become a native_wave and the format's writer turns that into bytes.
 * Coming in, the format is chosen from content, path and profile, and its reader's wave then
 * becomes levels and a sample rate. Planning and writing errors get the source name put in front
 * here, while the readers are handed the name.
 */
#include "cli/instruments/native_conversion.h"

#include <algorithm>
#include <cmath>

#include "cli/tool_error.h"
#include "waveform/clock_ranges.h"

namespace {

// What `step` returns, or its tool_error with `source` in front.
template <class step_type>
auto naming_source(const std::string& source, const step_type& step) {
    try {
        return step();
    } catch (const tool_error& error) {
        // The new error keeps the exit code of the one caught. Exceptions of other types pass
        // through without the name.
        throw tool_error(source + ": " + error.what(), error.exit_code);
    }
}

}  // namespace

playback_plan plan_for(std::span<const double> levels, std::optional<double> loop_frequency,
                       const instrument_profile& profile, const plan_options& options, const loop_resampler& resample,
                       const std::string& source) {
    return naming_source(source, [&] { return plan_playback(levels, loop_frequency, profile, options, resample); });
}

native_file native_file_of(std::span<const double> levels, std::optional<double> loop_frequency,
                           const native_format& format, const plan_options& options, const loop_resampler& resample,
                           const std::string& source, const std::optional<std::string>& header) {
    const instrument_profile& profile = profile_named(format.profile);
    return naming_source(source, [&] {
        native_file file{{}, plan_playback(levels, loop_frequency, profile, options, resample)};
        // The planner carries on with a suggested count so that it can still be reported, but a
        // file would commit to that count, so the conversion stops before the writer runs.
        if (file.plan.needs_length)
            throw bad_input("its " + std::to_string(levels.size()) + " points do not fit " + profile.name + "'s " +
                            points_text(profile.points) + " points: give --length");
        native_wave wave = native_wave_of(file.plan, format, options);
        wave.header = header;  // kept by a format that carries one
        file.bytes = format.write(wave);
        return file;
    });
}

const native_format* native_format_of_file(std::span<const unsigned char> bytes, std::string_view path,
                                           const instrument_profile* profile) {
    const native_format* recognised = recognised_format(bytes);
    if (!profile) {
        if (recognised) return recognised;
        // A path ending in .bin or .RAF could be such a file, and nothing in its bytes can settle
        // it. WFM is exempt, so an unrecognised .wfm path falls through to null.
        for (const native_format& format : native_formats())
            if (!format.recognises && format.format != file_format::wfm &&
                profile_format_for(profile_named(format.profile), path) == &format)
                throw usage_error(std::string(path) + ": a " + format.name +
                                  " file has no header to tell it by: give --profile " + format.profile);
        return nullptr;
    }
    if (recognised) {
        if (recognised->profile == std::string_view(profile->name)) return recognised;
        // Read as the profile's headerless file, its header would pass for points.
        throw bad_input(std::string(path) + ": a " + recognised->name + " file, not one of " + profile->name);
    }
    if (const native_format* headerless = headerless_format_of(*profile)) return headerless;
    // Reached when the profile has no headerless file: either each of its files has a recogniser
    // and none matched, or it has no files at all and the message says so.
    std::string files;
    for (const file_format file : profile->files)
        files += std::string(files.empty() ? "" : " or ") + native_format_of(file).name;
    throw bad_input(std::string(path) + ": not a " + (files.empty() ? std::string("native") : files) + " file of " +
                    profile->name + (files.empty() ? ", which has none" : ""));
}

native_loop native_loop_of(const native_format& format, std::span<const unsigned char> bytes,
                           const std::string& source) {
    const native_wave wave = read_native(format, bytes, source);
    native_loop loop{levels_of(wave, format), wave.sample_rate};
    // A stated rate wins over a frequency. Otherwise 1000 Hz over 4096 points gives 4096000 Sa/s,
    // and a frequency of zero leaves the rate unset.
    if (!loop.sample_rate && wave.frequency && *wave.frequency > 0)
        loop.sample_rate = *wave.frequency * static_cast<double>(wave.values.size());
    return loop;
}

wfm_clock_pick wfm_clock_nearest(double sample_rate) {
    if (const auto exact = wfm_clock_code_for(sample_rate)) return {*exact, true};
    // Distance is the logarithm of the ratio, so half and double are equally far. Between clocks
    // of 1 and 4 MSa/s, a request for 2.2 MSa/s takes 4 (a factor of 1.8 against 2.2), although 1
    // is closer by difference. The rate has to be above zero for this ranking to mean anything.
    const clock_range& nearest = *std::min_element(
        std::begin(clock_ranges), std::end(clock_ranges), [&](const clock_range& a, const clock_range& b) {
            return std::abs(std::log(a.rate / sample_rate)) < std::abs(std::log(b.rate / sample_rate));
        });
    return {nearest.code, false};
}
