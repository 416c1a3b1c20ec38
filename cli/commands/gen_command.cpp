// gen: one loop of a waveform computed from a formula.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <memory>

#include "cli/commands/commands.h"
#include "cli/file_options.h"
#include "cli/outputs/output_file.h"
#include "cli/signal/formula.h"
#include "cli/signal/loop_length.h"
#include "cli/signal/sample_scaling.h"
#include "cli/tool_error.h"
#include "cli/wfm_defaults.h"
#include "cli/wfm_header.h"
#include "waveform/wfm_codec.h"

namespace {

// CLI11 writes the parsed arguments straight into these fields, and run_gen reads them once
// parsing is over. The header and seed set here are the defaults that the help shows.
struct gen_options {
    std::string formula;
    std::string output;
    loop_length_options loop;
    std::string header = default_waveform().header;
    scaling_options scaling;
    std::uint32_t seed = 1;
};

void run_gen(const gen_options& options) {
    // A formula has no length of its own, unlike an imported file, so one of the two options must
    // settle it.
    if (!options.loop.length && !options.loop.frequency)
        throw usage_error("give the loop's --length N or its --freq HZ");
    // The 0 is passed only when --length is absent, and the check above makes sure that --freq was
    // then given.
    const loop_plan plan = plan_loop(options.loop, options.loop.length.value_or(0));
    wfm_waveform wave = default_waveform();
    wave.header = checked_header(options.header, "gen", "--header");
    // Set before the formula is evaluated, because the rate handed to it comes from this code;
    // without a planned code the default clock stays.
    if (plan.clock_code) wave.clock_code = *plan.clock_code;
    const auto values = evaluate_formula(options.formula, static_cast<int>(plan.length),
                                         clock_range_of(wave.clock_code).rate, options.seed);
    wave.samples =
        scale_to_samples(values, options.scaling, [](std::size_t i) { return "sample " + std::to_string(i); });
    write_output(options.output, encode_wfm(wave));
    if (plan.choice) report_stream(options.output) << describe_choice(*options.loop.frequency, *plan.choice) << '\n';
}

}  // namespace

void add_gen_command(CLI::App& app) {
    // Shared, because CLI11 keeps references to the fields and parses after this function has
    // returned; the callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<gen_options>();
    // center rather than fit, so that a formula's zero stays on the zero line even when its swing
    // is lopsided.
    options->scaling.scale = scale_mode::center;
    auto* command = app.add_subcommand(
        "gen",
        "Compute one loop from a formula of i (sample index), n (length), x = i/n, t (seconds) and pi, with "
        "muParser's functions and square(x, duty), saw(x), tri(x), pulse(x, width) and noise(). square, saw and pulse "
        "are naive: their edges fall between samples, which folds harmonics above n/2 back into the loop. "
        "square_bl(c, duty), saw_bl(c) and pulse_bl(c, width) are their band-limited forms with c whole periods "
        "a loop (square_bl(7, 0.5) for square(7*x, 0.5)): the sums of their harmonics below n/2");
    command->add_option("EXPR", options->formula, "The formula, e.g. 'sin(2*pi*x)'")->required();
    add_output_option(*command, options->output, "WFM file to write");
    add_loop_length_options(*command, options->loop, loop_source::formula);
    command->add_option("--header", options->header, header_option_help)->capture_default_str();
    add_scaling_options(*command, options->scaling);
    command->add_option("--seed", options->seed, "Where noise() starts: the same seed gives the same file")
        ->capture_default_str();
    command->callback([options] { run_gen(*options); });
}
