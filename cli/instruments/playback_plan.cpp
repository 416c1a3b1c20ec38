/*
 * Decides how an instrument will play a loop, and converts between that plan, the wave a native
 * file holds and editor levels. plan_playback checks the options, then settles the points, the
 * levels, the codes and the frequency in that order, since codes need the final levels and the
 * frequency needs the final point count. Unusable options throw, while compromises over the loop
 * itself become warnings in the plan. The plan keeps a pointer to the profile, which must outlive
 * it.
 */
#include "cli/instruments/playback_plan.h"

#include <algorithm>
#include <cmath>

#include "cli/tool_error.h"

namespace {

constexpr double join_jump_limit = 0.25;  // of full scale: a step that loud clicks at every repeat

bool allowed(std::size_t count, const point_limits& limits) {
    // Steps count from the minimum, not from zero: with 16..64 in steps of 16, 48 passes and 40
    // does not. Testing the minimum first keeps the unsigned subtraction from wrapping.
    return count >= limits.min && count <= limits.max && (count - limits.min) % limits.step == 0;
}

// The allowed count nearest `count`, rounding up to the next step (padding) inside the range.
std::size_t nearest_allowed(std::size_t count, const point_limits& limits) {
    const std::size_t clamped = std::clamp(count, limits.min, limits.max);
    // With 10..35 in steps of 10, a count of 12 becomes 20. A count of 33 would become 40, past
    // the maximum, so the return steps back to 30.
    const std::size_t up = limits.min + (clamped - limits.min + limits.step - 1) / limits.step * limits.step;
    return up <= limits.max ? up : up - limits.step;
}

// A frequency, rate or voltage in messages: six significant digits.
std::string figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The points the instrument gets, and what the count costs.
void plan_points(playback_plan& plan, std::size_t length, const plan_options& options) {
    const instrument_profile& profile = *plan.profile;
    const point_limits& limits = profile.points;
    // An explicit length wins even when the loop's own count is allowed, and it is refused, never
    // adjusted, when it does not fit.
    if (options.length) {
        if (!allowed(*options.length, limits))
            throw bad_input("--length " + std::to_string(*options.length) + " is outside " + profile.name +
                            "'s " + points_text(limits) + " points");
        plan.points = *options.length;
    } else if (allowed(length, limits)) {
        plan.points = length;
    } else if (limits.fixed()) {
        plan.points = limits.min;
        plan.warnings.push_back("the loop's " + std::to_string(length) + " points are resampled to the " +
                                std::to_string(limits.min) + " that " + profile.name + " takes");
    } else {
        plan.points = nearest_allowed(length, limits);
        // Set on this branch alone: a fixed count leaves nothing to choose, and an explicit length
        // has already been checked.
        plan.needs_length = true;
        plan.warnings.push_back("the loop's " + std::to_string(length) + " points do not fit " + profile.name +
                                "'s " + points_text(limits) + ": it needs padding or resampling (--length " +
                                std::to_string(plan.points) + ")");
    }
    plan.resampled = plan.points != length;
}

// The setting that plays `requested` hertz at the planned points, and what it plays.
void plan_frequency(playback_plan& plan, double requested, bool asked) {
    const instrument_profile& profile = *plan.profile;
    const setting_limits& setting = profile.setting;
    // Converts a loop frequency into the instrument's setting. A sample-rate instrument steps
    // through the points, so 1000 Hz at 4096 points needs 4096000 Sa/s; otherwise the setting is
    // the loop frequency itself and the factor is 1.
    const double per_loop = setting.kind == setting_kind::sample_rate ? static_cast<double>(plan.points) : 1;
    const double lowest = setting.min / per_loop, highest = setting.max / per_loop;
    // Only a frequency asked for with --freq and too high is an error. One that is too low, or a
    // loop's own frequency outside the range, gets a setting the instrument has and the warning
    // below.
    if (asked && requested > highest)
        throw bad_input("--freq " + figure(requested) + " Hz is above the " + figure(highest) + " Hz that " +
                        profile.name + " plays at " + std::to_string(plan.points) + " points");
    double chosen = std::clamp(requested * per_loop, setting.min, setting.max);
    // With a list of fixed rates the clamped value above is discarded, and the choice is made from
    // the requested frequency.
    if (!setting.rates.empty()) {
        // The fixed rate nearest by ratio, so that a slow loop is not always given the slowest clock.
        chosen = *std::min_element(setting.rates.begin(), setting.rates.end(), [&](double a, double b) {
            return std::abs(std::log(a / per_loop / requested)) < std::abs(std::log(b / per_loop / requested));
        });
    }
    plan.requested_frequency = requested;
    plan.setting = chosen;
    plan.frequency = chosen / per_loop;
    plan.frequency_error = *plan.frequency / requested - 1;
    // At most one of these two warnings is given. Errors up to one part in 10^9 count as exact,
    // because multiplying and dividing by per_loop can leave a rounding error.
    if (requested < lowest || requested > highest)
        plan.warnings.push_back("the loop's " + figure(requested) + " Hz is outside the " + figure(lowest) + ".." +
                                figure(highest) + " Hz " + profile.name + " plays at " + std::to_string(plan.points) +
                                " points: it plays " + figure(*plan.frequency) + " Hz");
    else if (std::abs(*plan.frequency_error) > 1e-9)
        plan.warnings.push_back("no " + std::string(setting_name(setting.kind)) + " of " + profile.name + " plays " +
                                figure(requested) + " Hz exactly: it plays " + figure(*plan.frequency) + " Hz");
}

void plan_codes(playback_plan& plan, const plan_options& options) {
    const code_range range = plan.profile->codes.codes;
    // For a loop of levels -64..64 on codes 0..16383, fit uses the whole range, while the other
    // branch keeps the loop's loudness and gives 4096..12287.
    if (options.scaling == code_scaling::fit) {
        plan.codes = fit_codes(plan.levels, range);
    } else {
        plan.codes.reserve(plan.levels.size());
        for (const double level : plan.levels) plan.codes.push_back(code_of_level(level, range));
    }
    // Dereferencing the results needs at least one code, which is why plan_playback turns away an
    // empty loop first.
    const auto [low, high] = std::minmax_element(plan.codes.begin(), plan.codes.end());
    plan.codes_used = {*low, *high};
    // Adding 1 counts the codes in the span: 0..255 is 256 codes and 8 bits, and a flat loop is
    // one code and 0 bits.
    plan.bits_used = std::log2(static_cast<double>(*high - *low) + 1);
    // The amplitude is the voltage of the full range, so 2 Vpp with codes 0..8191 of 0..16383
    // gives about 1 V. Multiplying by the double first keeps the division from being an integer
    // one.
    plan.peak_to_peak = options.amplitude * (*high - *low) / (range.hi - range.lo);
}

}  // namespace

playback_plan plan_playback(std::span<const double> levels, std::optional<double> loop_frequency,
                            const instrument_profile& profile, const plan_options& options,
                            const loop_resampler& resample) {
    if (levels.empty()) throw bad_input("the waveform has no samples to plan");
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too. The frequency test below does the same.
    if (!(options.amplitude > 0) || !std::isfinite(options.amplitude))
        throw bad_input("--amplitude " + figure(options.amplitude) + " is not a voltage above 0 V");
    if (!std::isfinite(options.offset)) throw bad_input("--offset " + figure(options.offset) + " is not a voltage");
    if (options.frequency && !(*options.frequency > 0))
        throw bad_input("--freq " + figure(*options.frequency) + " is not above 0 Hz");
    playback_plan plan;
    plan.profile = &profile;
    plan_points(plan, levels.size(), options);
    plan.levels = plan.resampled ? resample(levels, plan.points) : std::vector<double>(levels.begin(), levels.end());
    plan_codes(plan, options);
    // The frequency option takes precedence over the loop's own. With neither, the setting and the
    // frequency fields stay unset.
    if (const auto requested = options.frequency ? options.frequency : loop_frequency)
        plan_frequency(plan, *requested, options.frequency.has_value());
    // Measured in the codes played, as --scale fit and resampling leave them.
    const code_range range = profile.codes.codes;
    // On codes 0..255, a loop that ends at 250 and starts at 10 jumps 240 of 255, reported as 94%.
    const double jump = std::abs(plan.codes.back() - plan.codes.front()) / static_cast<double>(range.hi - range.lo);
    if (jump > join_jump_limit)
        plan.warnings.push_back("the loop's join jumps by " + std::to_string(std::lround(jump * 100)) +
                                "% of full scale, over a quarter: a click at every repeat");
    return plan;
}

native_wave native_wave_of(const playback_plan& plan, const native_format& format, const plan_options& options) {
    if (format.states_clock && !plan.frequency)
        throw bad_input(std::string("a ") + format.name + " file states its clock, and the loop has no frequency: give --freq");
    native_wave wave;
    wave.amplitude = options.amplitude;
    wave.offset = options.offset;
    const level_scale codes = scale_of(plan.profile->codes.codes);
    // Volts are computed from the rounded codes, so the file holds what the plan reports. With 2
    // Vpp and an offset of 0.5 V, level 0 is 0.5 V and level -128 is -0.5 V.
    const level_scale volts{options.offset, options.amplitude / 2};
    for (const int code : plan.codes)
        wave.values.push_back(format.holds_volts ? value_of_level(level_of_value(code, codes), volts) : code);
    if (plan.frequency) {
        wave.frequency = plan.frequency;
        // The setting already is the rate here. Recomputing it from the frequency could add a
        // rounding error, which matters to an exact lookup such as wfm_clock_code_for.
        wave.sample_rate = plan.profile->setting.kind == setting_kind::sample_rate
                               ? *plan.setting
                               : *plan.frequency * static_cast<double>(plan.points);
    }
    return wave;
}

std::vector<int> levels_of(const native_wave& wave, const native_format& format) {
    // A file of volts states its amplitude and offset (the reader sees to it).
    const level_scale scale = format.holds_volts ? level_scale{wave.offset.value_or(0), wave.amplitude.value_or(2) / 2}
                                                 : scale_of(profile_named(format.profile).codes.codes);
    std::vector<int> levels;
    levels.reserve(wave.values.size());
    // Rounding to whole levels loses detail on wide ranges: on 0..16383 about 64 neighbouring
    // codes share one level.
    for (const double value : wave.values) levels.push_back(level_on_scale(value, scale));
    return levels;
}
