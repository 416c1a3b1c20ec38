#pragma once
// The planner: what an instrument will play of one loop of levels, and the codes (or volts) it
// gets, for export, info --profile and the uploads alike.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/instruments/instrument_profiles.h"
#include "cli/instruments/native_formats.h"

enum class code_scaling { level, fit };  // --scale level|fit

// Resizes one loop to a number of points (the tool's band-limited periodic resampler).
using loop_resampler = std::function<std::vector<double>(std::span<const double> loop, std::size_t length)>;

struct plan_options {
    std::optional<double> frequency;    // --freq, Hz of the loop; otherwise the waveform's own
    std::optional<std::size_t> length;  // --length
    code_scaling scaling = code_scaling::level;
    double amplitude = 1;  // --amplitude, Vpp of the full code range
    double offset = 0;     // --offset, V at the middle code
};

struct playback_plan {
    const instrument_profile* profile = nullptr;
    std::size_t points = 0;      // what the instrument gets
    bool resampled = false;      // points differs from the loop's length
    bool needs_length = false;   // the loop's length does not fit and no --length was given
    std::vector<double> levels;  // the loop at `points`, as levels
    std::vector<int> codes;      // the levels in the profile's codes, by `scaling`
    // Unknown when neither the waveform nor --freq gives a loop frequency.
    std::optional<double> requested_frequency;  // Hz
    std::optional<double> setting;              // the profile's setting: Sa/s or Hz
    std::optional<double> frequency;            // Hz the instrument actually plays
    std::optional<double> frequency_error;      // frequency / requested - 1
    code_range codes_used{};                    // lowest and highest code of `codes`
    double bits_used = 0;                       // log2 of the codes spanned (+1)
    double peak_to_peak = 0;                    // V, of `codes` at the amplitude
    std::vector<std::string> warnings;          // one line each, no trailing full stop
};

// Plans `levels` (-128..127, one loop) for `profile`; `loop_frequency` is the waveform's own
// (from its clock) when it has one, and `resample` is called only when the count changes.
// Throws a tool_error (exit 1) for --freq not above 0 or above what the instrument plays at the
// planned points, a --length outside its range, and an amplitude not above 0 V.
playback_plan plan_playback(std::span<const double> levels, std::optional<double> loop_frequency,
                            const instrument_profile& profile, const plan_options& options,
                            const loop_resampler& resample);

// The wave to hand `format`'s writer: the plan's codes, or volts for a format that holds
// volts, with the plan's setting and the amplitude and offset. A tool_error when the format
// states a frequency or rate and the plan has none.
native_wave native_wave_of(const playback_plan& plan, const native_format& format, const plan_options& options);

// The levels a native file holds (codes through the profile's range, volts through the file's
// amplitude and offset), -128..127.
std::vector<int> levels_of(const native_wave& wave, const native_format& format);
