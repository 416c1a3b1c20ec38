// import: a WFM file from a text table, a scope's CSV, a sound file or raw samples.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

#include "cli/commands/commands.h"
#include "cli/commands/profile_conversion.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/inputs/raw_samples.h"
#include "cli/inputs/sound_file.h"
#include "cli/inputs/text_table.h"
#include "cli/outputs/output_file.h"
#include "cli/signal/loop_length.h"
#include "cli/signal/loop_resampling.h"
#include "cli/tool_error.h"
#include "cli/wfm_defaults.h"
#include "cli/wfm_header.h"

namespace {

struct import_options {
    std::string input, output, column, raw;
    std::string profile;  // --profile: the instrument whose headerless file it is
    std::optional<std::string> header;
    int channel = 1;
    scaling_options scaling;
    loop_length_options loop;
    bool remove_dc = false, invert = false;
    const CLI::App* command = nullptr;
};

imported_values read_values(const import_options& options) {
    // libsndfile streams a sound file from its path; anything else is read whole first.
    if (options.raw.empty() && is_regular_input(options.input) && file_looks_like_sound(options.input))
        return read_sound_file(options.input, options.channel);
    const auto bytes = read_input(options.input);
    const std::string source = input_name(options.input);
    if (!options.raw.empty()) return read_raw_samples(bytes, source, options.raw);
    if (auto native = native_input(bytes, source, options.profile)) return std::move(*native);
    if (looks_like_sound(bytes)) return read_sound(bytes, source, options.channel);
    return read_text_table(bytes, source, options.column);
}

void run_import(const import_options& options) {
    if (options.header) checked_header(*options.header, "--header");
    imported_values input = read_values(options);
    if (input.values.empty()) throw bad_input(input.source + ": holds no values");

    scaling_options scaling = options.scaling;
    // A file that says its values are levels or bytes comes back exactly.
    if (input.own_values && options.command->count("--scale") == 0 && scaling.range.empty()) {
        scaling.scale = scale_mode::exact;
        scaling.values = *input.own_values;
    }
    if (input.exact_values) scaling.values = *input.exact_values;
    scaling.units_per_level = input.units_per_level;
    auto& values = input.values;
    if (options.remove_dc || options.invert) {
        if (scaling.scale == scale_mode::exact && scaling.values == value_kind::byte) {
            for (double& value : values) value -= 128;  // stored bytes as levels, which a sign flip keeps
            scaling.values = value_kind::level;
        }
        // Fitting the span again would put back the offset just removed.
        if (options.remove_dc && scaling.scale == scale_mode::fit) scaling.scale = scale_mode::center;
        double mean = 0;  // summed in parts of the whole, which cannot overflow
        if (options.remove_dc)
            for (const double value : values) mean += value / static_cast<double>(values.size());
        for (double& value : values) value = (value - mean) * (options.invert ? -1 : 1);
    }

    const loop_plan plan = plan_loop(options.loop, values.size());
    value_locator locate = [&input](std::size_t i) { return input.locate(i); };
    if (plan.length != values.size()) {
        values = resample_loop(values, plan.length);
        locate = [&input](std::size_t i) { return input.source + ": resampled sample " + std::to_string(i); };
    }
    const wfm_waveform defaults = default_waveform();
    wfm_waveform wave;
    wave.samples = scale_to_samples(values, scaling, locate);
    wave.header = options.header ? *options.header : input.header.value_or(defaults.header);
    wave.clock_code = plan.clock_code    ? *plan.clock_code
                      : input.clock_code ? *input.clock_code
                                         : clock_code_of_rate(input.sample_rate).value_or(defaults.clock_code);
    wave.reserved = input.reserved.value_or(defaults.reserved);
    write_output(options.output, encode_wfm(wave));
    if (plan.choice) report_stream(options.output) << describe_choice(*options.loop.frequency, *plan.choice) << '\n';
}

}  // namespace

void add_import_command(CLI::App& app) {
    auto options = std::make_shared<import_options>();
    auto* command = app.add_subcommand(
        "import",
        "Make a WFM file from a text table (CSV, TSV, whitespace, semicolons with decimal commas; the CSV files of "
        "Rigol, Tektronix, Keysight, Siglent and LeCroy scopes are recognised), a sound file (WAV, AIFF, FLAC, Ogg) "
        "or raw samples. Values are fitted onto the full 8-bit range unless --scale or --range says otherwise; a "
        "table whose value column is headed level or byte, and a WAV that export wrote, come back exactly.");
    options->command = command;
    add_input_argument(*command, "IN", options->input, "Input file");
    add_output_option(*command, options->output, "WFM file to write");
    command->add_option("--column", options->column, "The value column of a table: its number from 1, or its name")
        ->option_text("N|NAME");
    command->add_option("--channel", options->channel, "The channel of a sound file, from 1; default 1")
        ->check(CLI::PositiveNumber)
        ->option_text("N");
    command->add_option("--raw", options->raw, "Read headerless samples: " + raw_formats_text())
        ->excludes("--column")
        ->option_text("FORMAT");
    add_scaling_options(*command, options->scaling);
    add_loop_length_options(*command, options->loop, loop_source::input);
    command->add_option("--header", options->header, "Header text, at most 58 characters")->option_text("TEXT");
    command->add_flag("--remove-dc", options->remove_dc,
                      "Subtract the mean first (fit then keeps zero as center does)");
    command->add_flag("--invert", options->invert, "Turn the waveform upside down");
    add_native_import_option(*command, options->profile);
    command->callback([options] { run_import(*options); });
}
