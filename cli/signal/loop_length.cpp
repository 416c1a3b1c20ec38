/*
 * Turns the length, frequency and clock options into the sample count and clock code of a
 * waveform. Parsing fills a loop_length_options, which plan_loop then reads. With a frequency,
 * choose_clock settles length and clock together; without one, each comes from its own option or,
 * for the length, from the input. Name lookup, rate lookup and the search all walk the same
 * clock_ranges table, so its entries and their order decide what is accepted and which range wins
 * a tie.
 */
#include "cli/signal/loop_length.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "cli/letter_case.h"
#include "cli/number_range.h"
#include "cli/tool_error.h"
#include "cli/units_text.h"
#include "waveform/wfm_codec.h"

// The options are bound by reference and written during parsing, so `options` must outlive the
// parse of `command`.
void add_loop_length_options(CLI::App& command, loop_length_options& options, loop_source source) {
    const bool resampled = source == loop_source::input;
    command
        .add_option("--length", options.length,
                    resampled ? "Resample to exactly N samples, as one loop of a periodic signal"
                              : "The loop's length: N samples")
        ->check(CLI::Range(std::size_t{1}, std::size_t(wfm_max_length)))
        ->option_text("N");
    // The exclusion looks --length up by name, so that option has to be added first.
    command
        .add_option("--freq", options.frequency,
                    std::string("Pick a clock range and length (3 samples or more) whose loop frequency comes "
                                "closest to HZ") +
                        (resampled ? ", and resample to it" : ""))
        ->excludes("--length")
        ->check(finite_above(0, HUGE_VAL))
        ->option_text("HZ");
    // The name is not checked here; a wrong one is reported by clock_code_named once the plan is
    // made.
    command
        .add_option("--clock", options.clock,
                    "Clock range: " + clock_names_text() + "; with --freq also auto (the default there)")
        ->option_text("NAME");
}

namespace {


constexpr int shortest_loop = 3;

}  // namespace

std::string clock_names_text(const std::string& between, const std::string& last) {
    std::string text;
    for (std::size_t i = 0; i < std::size(clock_ranges); ++i)
        text += (i == 0 ? "" : i + 1 == std::size(clock_ranges) ? last : between) + lower(clock_ranges[i].name);
    return text;
}

// Table rates are floored before the comparison, so a `rate` with a fraction matches nothing.
std::optional<int> clock_code_of_rate(double rate) {
    for (const clock_range& range : clock_ranges)
        if (std::floor(range.rate) == rate) return range.code;
    return std::nullopt;
}

// An empty name or "auto" is not in the table's sense a clock, so callers sort those out first.
int clock_code_named(const std::string& name) {
    for (const clock_range& range : clock_ranges)
        if (lower(name) == lower(range.name)) return range.code;
    throw usage_error("unknown clock '" + name + "': use " + clock_names_text());
}

clock_choice choose_clock(double frequency, const std::string& clock) {
    const bool any = clock.empty() || lower(clock) == "auto";
    const int only = any ? -1 : clock_code_named(clock);
    std::optional<clock_choice> best;
    double lowest = 0, highest = 0;
    // In the table's order, which a tie prefers.
    for (const auto& [code, name, rate, label] : clock_ranges) {
        if (!any && code != only) continue;
        // A loop of three samples is the shortest that carries its fundamental whatever the
        // phase: at two, a sine falls on its zeros and becomes a flat line.
        const double low = rate / wfm_max_length, high = rate / shortest_loop;
        // Zero marks that no range has been tried yet. The two limits serve only the error
        // message.
        lowest = lowest == 0 ? low : std::min(lowest, low);
        highest = std::max(highest, high);
        // Written as a negation so that NaN is turned away too; zero also stops here, before the
        // division.
        if (!(frequency >= low && frequency <= high)) continue;
        const double ideal = rate / frequency;
        // The loop frequency falls as the length grows, so the best whole length is a neighbour of
        // the ideal one. At 2 MHz, 300 kHz gives 6.67: 6 samples reach 333333 Hz and 7 reach
        // 285714 Hz, so 7 wins.
        for (const double candidate : {std::floor(ideal), std::ceil(ideal)}) {
            // The clamp catches rounding at the limits, where ceil or floor could step just
            // outside the permitted lengths.
            const auto length = static_cast<std::size_t>(std::clamp(candidate, double(shortest_loop), double(wfm_max_length)));
            const clock_choice choice{code, length, rate / static_cast<double>(length)};
            if (!best || std::fabs(choice.frequency - frequency) < std::fabs(best->frequency - frequency))
                best = choice;
        }
    }
    if (!best) {
        throw bad_input("--freq " + hertz_text(frequency) + " is beyond " +
                        (any ? "every clock range" : "the clock range") + " (" + hertz_text(lowest) + " to " +
                        hertz_text(highest) + ")");
    }
    return *best;
}

std::string describe_choice(double wanted, const clock_choice& choice) {
    const double error = choice.frequency - wanted;
    char text[160];
    // `wanted` must not be zero, as the ppm figure divides by it.
    std::snprintf(text, sizeof text, "%.6g Hz: %zu samples at %s (%s), reached %.9g Hz, error %+.3g Hz (%+.1f ppm)",
                  wanted, choice.length, clock_range_of(choice.clock_code).name,
                  hertz_text(clock_range_of(choice.clock_code).rate).c_str(), choice.frequency, error,
                  error / wanted * 1e6);
    return text;
}

loop_plan plan_loop(const loop_length_options& options, std::size_t input_length) {
    loop_plan plan{input_length, std::nullopt, std::nullopt};
    // A frequency takes precedence and returns early, so neither options.length nor the input's
    // size matters then.
    if (options.frequency) {
        plan.choice = choose_clock(*options.frequency, options.clock);
        plan.length = plan.choice->length;
        plan.clock_code = plan.choice->clock_code;
        return plan;
    }
    if (!options.clock.empty() && lower(options.clock) != "auto") plan.clock_code = clock_code_named(options.clock);
    if (options.length) {
        // Only an unchanged length needs this check: the option's own range check has already
        // bounded a requested one.
        plan.length = *options.length;
    } else if (input_length > static_cast<std::size_t>(wfm_max_length)) {
        throw bad_input(std::to_string(input_length) + " values are more than the " + std::to_string(wfm_max_length) +
                        " samples a waveform holds: resample them with --length N or --freq HZ");
    }
    return plan;
}
