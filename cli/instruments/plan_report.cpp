/*
 * Renders a finished playback_plan as aligned text or as JSON, changing units but deciding
 * nothing. Both forms reach the profile through the plan's pointer, so the profile must still be
 * alive. The options must be those the plan was made with, because the amplitude is printed from
 * them beside a peak-to-peak voltage the planner computed from it.
 */
#include "cli/instruments/plan_report.h"

#include <cstdio>

#include "cli/units_text.h"

namespace {

std::string line(const char* what, const std::string& fact) {
    char name[16];
    // Padding to 13 characters lines the facts up in one column. The buffer cuts a name after 15.
    std::snprintf(name, sizeof name, "%-13s", what);
    return std::string("  ") + name + fact + "\n";
}

std::string codes_text(code_range codes) { return std::to_string(codes.lo) + ".." + std::to_string(codes.hi); }

// `format` must contain exactly one conversion, for a double. Text beyond 31 characters is cut.
std::string figure(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// An unset value becomes a JSON null, so the object has the same keys whether or not the plan has
// a frequency.
nlohmann::json optional_number(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
}

}  // namespace

std::string plan_text(const std::string& source, const playback_plan& plan, const plan_options& options) {
    const instrument_profile& profile = *plan.profile;
    std::string text = source + " on " + profile.name + " (" + profile.instruments + ")\n";
    text += line("points", std::to_string(plan.points) + (plan.resampled ? " (resampled)" : ""));
    // plan_frequency fills the setting and the three frequency fields together, so this one test
    // covers all the dereferences below.
    if (plan.setting) {
        text += line(setting_name(profile.setting.kind), hertz_text(*plan.setting));
        text += line("plays", hertz_text(*plan.frequency) + " for " + hertz_text(*plan.requested_frequency) +
                                  ", error " + figure("%+.3g ppm", *plan.frequency_error * 1e6));
    } else {
        text += line(setting_name(profile.setting.kind), "unknown: the waveform has no clock; give --freq");
    }
    text += line("codes", codes_text(plan.codes_used) + " of " + codes_text(profile.codes.codes) + ", " +
                              figure("%.1f", plan.bits_used) + " bits");
    text += line("peak-to-peak",
                 figure("%.6g V", plan.peak_to_peak) + " at " + figure("%.6g Vpp", options.amplitude) + " full scale");
    for (const std::string& warning : plan.warnings) text += line("warning:", warning);
    return text;
}

nlohmann::json plan_json(const std::string& source, const playback_plan& plan, const plan_options& options) {
    const instrument_profile& profile = *plan.profile;
    // Each inner list starts with a string, which makes nlohmann build an object and not an array.
    // The frequency error stays a plain ratio here, where the text shows ppm: 2e-6 here is "+2
    // ppm" there.
    return {{"file", source},
            {"profile", profile.name},
            {"points", plan.points},
            {"resampled", plan.resampled},
            {"needs_length", plan.needs_length},
            {"setting_kind", setting_name(profile.setting.kind)},
            {"setting", optional_number(plan.setting)},
            {"requested_frequency", optional_number(plan.requested_frequency)},
            {"frequency", optional_number(plan.frequency)},
            {"frequency_error", optional_number(plan.frequency_error)},
            {"codes", {{"lo", profile.codes.codes.lo}, {"hi", profile.codes.codes.hi}}},
            {"codes_used", {{"lo", plan.codes_used.lo}, {"hi", plan.codes_used.hi}}},
            {"bits_used", plan.bits_used},
            {"amplitude", options.amplitude},
            {"peak_to_peak", plan.peak_to_peak},
            {"warnings", plan.warnings}};
}
