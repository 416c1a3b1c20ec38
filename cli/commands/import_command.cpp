// import: a WFM file from a text table, a scope's CSV, a sound file or raw samples.
#include <CLI/CLI.hpp>
#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/commands/commands.h"
#include "cli/commands/profile_conversion.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/inputs/raw_samples.h"
#include "cli/inputs/sound_file.h"
#include "cli/inputs/text_encoding.h"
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
    // A regular file streams from its path as its values are used; a pipe is read whole first.
    const bool regular = is_regular_input(options.input);
    if (!options.raw.empty())
        return regular ? read_raw_file(options.input, options.raw)
                       : read_raw_samples(read_input(options.input), input_name(options.input), options.raw);
    // libsndfile decides what is a sound file, an instrument's own file is known by its content
    // (or --profile); the rest is read as a table, unless it is no text, when libsndfile's
    // reason is the one to give.
    if (regular)
        if (auto sound = read_sound_file(options.input, options.channel)) return std::move(*sound);
    const auto bytes = std::make_shared<const std::vector<unsigned char>>(read_input(options.input));
    const std::string source = input_name(options.input);
    if (auto native = native_input(*bytes, source, options.profile)) return std::move(*native);
    if (!regular)
        if (auto sound = read_sound(bytes, source, options.channel)) return std::move(*sound);
    if (!could_be_text(*bytes)) throw bad_input(sound_refusal(source));
    return read_text_table(*bytes, source, options.column);
}

// The sums over a loop's values that import needs, taken as they go by: the mean for
// --remove-dc, and the energy of the swing about it, to say what band-limiting keeps.
class value_sums {
public:
    explicit value_sums(std::size_t count) : part_(1 / static_cast<double>(count)) {}
    void add(std::span<const double> values) {
        if (!started_ && !values.empty()) first_ = values[0], started_ = true;
        // In parts of the whole, which cannot overflow; the swing about the first value, which
        // keeps the energy exact beside a large mean.
        const Eigen::Map<const Eigen::ArrayXd> block(values.data(), static_cast<Eigen::Index>(values.size()));
        mean_ += (block * part_).sum();
        square_ += ((block - first_) * ((block - first_) * part_)).sum();
    }
    double mean() const { return mean_; }
    double swing_energy() const { return square_ - (mean_ - first_) * (mean_ - first_); }

private:
    double part_, mean_ = 0, first_ = 0, square_ = 0;
    bool started_ = false;
};

double swing_energy(std::span<const double> values) {
    value_sums sums(values.size());
    sums.add(values);
    return sums.swing_energy();
}

void run_import(const import_options& options) {
    const std::optional<std::string> header =
        options.header ? std::optional(checked_header(*options.header, "import", "--header")) : std::nullopt;
    if (!options.column.empty() && options.column.find_first_not_of('0') == std::string::npos)
        throw usage_error("--column " + options.column + ": columns are numbered from 1");
    imported_values input = read_values(options);
    const std::size_t count = input.count();
    if (count == 0) throw bad_input(input.source + ": holds no values");

    scaling_options scaling = options.scaling;
    // A file that says its values are levels or bytes comes back exactly.
    if (input.own_values && options.command->count("--scale") == 0 && scaling.range.empty()) {
        scaling.scale = scale_mode::exact;
        scaling.values = *input.own_values;
    }
    if (input.exact_values) scaling.values = *input.exact_values;
    scaling.units_per_level = input.units_per_level;

    // The values at their new length; a streamed input is read once, summed on the way.
    const loop_plan plan = plan_loop(options.loop, count);
    value_sums sums(count);
    std::vector<double> values;
    if (input.stream) {
        values = resample_stream(
            [&](std::span<double> block) {
                const std::size_t got = input.stream(block);
                sums.add(block.first(got));
                return got;
            },
            count, plan.length);
    } else {
        sums.add(input.values);
        values = resample_loop(input.values, plan.length);
    }
    value_locator locate = [&input](std::size_t i) { return input.locate(i); };
    if (plan.length != count) {
        locate = [&input](std::size_t i) { return input.source + ": resampled sample " + std::to_string(i); };
        // A loop cut to fewer harmonics than it has can lose nearly all of its swing, which a fit
        // would then stretch to full scale without a word: say how much went.
        const double before = sums.swing_energy(), after = swing_energy(values);
        if (plan.length < count && before > 0 && std::isfinite(before) && after < before / 2)
            std::cerr << "import: " << input.source << ": band-limiting to " << plan.length
                      << (plan.length == 1 ? " sample" : " samples") << " removes "
                      << std::lround(100 * (1 - after / before)) << "% of the signal's energy about its mean\n";
    }
    // Shifts and sign flips commute with resampling, so they come after it, on fewer values.
    if (options.remove_dc || options.invert) {
        double offset = 0;
        if (scaling.scale == scale_mode::exact && scaling.values == value_kind::byte) {
            offset = 128;  // stored bytes as levels, which a sign flip keeps
            scaling.values = value_kind::level;
        }
        // Fitting the span again would put back the offset just removed.
        if (options.remove_dc && scaling.scale == scale_mode::fit) scaling.scale = scale_mode::center;
        const double mean = options.remove_dc ? sums.mean() : offset;
        for (double& value : values) value = (value - mean) * (options.invert ? -1 : 1);
    }
    const wfm_waveform defaults = default_waveform();
    wfm_waveform wave;
    wave.samples = scale_to_samples(values, scaling, locate);
    wave.header = header         ? *header
                  : input.header ? fitted_header(*input.header, "import", input.source + ": its header")
                                 : defaults.header;
    wave.clock_code = plan.clock_code    ? *plan.clock_code
                      : input.clock_code ? *input.clock_code
                                         : clock_code_of_rate(input.sample_rate).value_or(defaults.clock_code);
    wave.reserved = input.reserved.value_or(defaults.reserved);
    write_output(options.output, encode_wfm(wave));
    // A message, not the output: on standard error, as every message (stdout may be the WFM itself).
    if (plan.choice) std::cerr << describe_choice(*options.loop.frequency, *plan.choice) << '\n';
}

}  // namespace

void add_import_command(CLI::App& app) {
    auto options = std::make_shared<import_options>();
    auto* command = app.add_subcommand(
        "import",
        "Make a WFM file from a text table (CSV, TSV, whitespace, semicolons, the last three with decimal commas "
        "too; UTF-8 or UTF-16; one line of numbers without a header is a row of samples; the CSV files of Rigol, "
        "Tektronix, Keysight, Siglent and LeCroy scopes are recognised), any sound file libsndfile reads (WAV, AIFF, "
        "FLAC, Ogg, VOC, MP3...) or raw samples; a sound file cut short or not decodable to its end is refused. "
        "Values are fitted onto the full 8-bit range unless --scale or --range says otherwise; a table whose value "
        "column is headed level or byte, and a WAV that export wrote, come back exactly. Resampling is band-limited; "
        "import warns when that removes most of the signal's energy.");
    options->command = command;
    add_input_argument(*command, "IN", options->input, "Input file");
    add_output_option(*command, options->output, "WFM file to write");
    command
        ->add_option("--column", options->column,
                     "The value column of a table: its name on any header line, or its number from 1 (a name that "
                     "a header holds wins over the number)")
        ->option_text("N|NAME");
    command->add_option("--channel", options->channel, "The channel of a sound file, from 1; default 1")
        ->check(CLI::PositiveNumber)
        ->option_text("N");
    command->add_option("--raw", options->raw, "Read headerless samples: " + raw_formats_text())
        ->excludes("--column")
        ->option_text("FORMAT");
    add_scaling_options(*command, options->scaling);
    add_loop_length_options(*command, options->loop, loop_source::input);
    command->add_option("--header", options->header, header_option_help)->option_text("TEXT");
    command->add_flag("--remove-dc", options->remove_dc,
                      "Subtract the mean first (fit then keeps zero as center does)");
    command->add_flag("--invert", options->invert, "Turn the waveform upside down");
    add_native_import_option(*command, options->profile);
    command->callback([options] { run_import(*options); });
}
