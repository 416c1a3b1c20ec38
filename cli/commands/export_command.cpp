// export: a WFM file as a table of numbers, a WAV or raw samples.
#include <CLI/CLI.hpp>
#include <charconv>
#include <memory>

#include "cli/commands/commands.h"
#include "cli/commands/profile_conversion.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/inputs/raw_samples.h"
#include "cli/inputs/sound_file.h"
#include "cli/inputs/table_metadata.h"
#include "cli/letter_case.h"
#include "cli/number_range.h"
#include "cli/outputs/output_file.h"
#include "cli/signal/sample_scaling.h"
#include "cli/tool_error.h"

namespace {

// The order matters: table_of uses the enumerator as an index into value_names, so a new kind
// needs its name at the same position there.
enum class export_values { level, byte, volts };

struct export_options {
    std::string input, output, format;
    export_values values = export_values::level;
    // Zero means that no voltage was given; run_export refuses volts in that case.
    double vpp = 0;
    profile_options profile;
};

// Far beyond any generator's output, and small enough that every value in volts is a number.
constexpr double max_vpp = 1000;

const char* const value_names[] = {"level", "byte", "volts"};

// Level -128 is byte 0 and level 127 is byte 255. In volts the 255 steps span vpp exactly, but not
// evenly about zero: with a vpp of 2, level 127 gives about 0.996 and level -128 about -1.004.
double value_of(std::uint8_t row, const export_options& options) {
    const int level = level_of_row(row);
    switch (options.values) {
        case export_values::level:
            return level;
        case export_values::byte:
            return level + 128;  // the stored byte
        case export_values::volts:
            return level * options.vpp / 255;
    }
    return level;
}

void append_number(std::vector<unsigned char>& out, double value) {
    char text[32];
    // Nine digits: whole levels and bytes exactly, volts without the noise of binary fractions.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr;
    out.insert(out.end(), text, end);
}

std::vector<unsigned char> table_of(const wfm_waveform& wave, const export_options& options, char separator) {
    std::vector<unsigned char> out;
    // The metadata line comes first, then the column names, such as "index,level". The voltage
    // goes into the metadata only when the column is in volts.
    const std::string head =
        table_metadata_line(wave, options.values == export_values::volts ? std::optional(options.vpp) : std::nullopt) +
        "\nindex" + separator + value_names[static_cast<int>(options.values)] + "\n";
    out.assign(head.begin(), head.end());
    // Twelve bytes a row is an estimate that saves reallocation, not a limit: "12345,-128" and its
    // newline take 11, while volts with nine digits can take more and the vector then grows.
    out.reserve(out.size() + wave.samples.size() * 12);
    for (std::size_t i = 0; i < wave.samples.size(); ++i) {
        append_number(out, static_cast<double>(i));
        out.push_back(static_cast<unsigned char>(separator));
        append_number(out, value_of(wave.samples[i], options));
        out.push_back('\n');
    }
    return out;
}

// An explicit --format wins over the extension. A name without a dot gives an empty extension, and
// "-" gets its own message because standard output has no name to judge by.
std::string format_of(const export_options& options) {
    if (!options.format.empty()) return options.format;
    const auto dot = options.output.rfind('.');
    const std::string extension = lower(dot == std::string::npos ? "" : options.output.substr(dot + 1));  // x.WAV too
    if (extension == "csv" || extension == "tsv" || extension == "wav" || raw_format_named(extension)) return extension;
    if (options.output == "-") throw usage_error("name the --format for standard output");
    throw usage_error("cannot tell the format from '" + options.output + "': give --format");
}

// Taken by value because the format is filled in here. A profile is dealt with first, so such an
// export needs no format and skips the voltage check below.
void run_export(export_options options) {
    if (!options.profile.profile.empty()) return export_for_profile(options.input, options.output, options.profile);
    options.format = format_of(options);
    // Checked before the input is read, so the mistake is reported even when the file is missing.
    if (options.values == export_values::volts && options.vpp <= 0)
        throw usage_error("--values volts needs --vpp, the peak-to-peak voltage of the full range");
    const wfm_waveform wave = read_wfm_input(options.input);
    std::vector<unsigned char> out;
    if (options.format == "csv" || options.format == "tsv")
        out = table_of(wave, options, options.format == "csv" ? ',' : '\t');
    else if (options.format == "wav")
        out = encode_wav(wave, input_name(options.input));
    else {
        // The lookup is expected to succeed: what is left after csv, tsv and wav is a raw format
        // that either passed the --format list or was found by format_of from the extension.
        const raw_format& raw = *raw_format_named(options.format);
        std::vector<double> f32_values;
        // The other raw types leave this vector empty and are encoded from the waveform itself, so
        // --values has no effect on them.
        if (raw.type == raw_sample_type::f32)
            for (const std::uint8_t row : wave.samples) f32_values.push_back(value_of(row, options));
        out = encode_raw_samples(wave, raw, f32_values);
    }
    // Reached once the whole file has been encoded in memory, so an input that cannot be read or
    // encoded does not touch the output.
    write_output(options.output, out);
}

}  // namespace

void add_export_command(CLI::App& app) {
    auto options = std::make_shared<export_options>();
    auto* command = app.add_subcommand(
        "export",
        "Write a WFM file as CSV or TSV (a header line, then index and value per sample), as an 8-bit WAV whose "
        "bytes are the stored bytes (the header and clock code in its metadata), or as raw samples: " +
            raw_formats_text());
    add_input_argument(*command, "IN", options->input, "WFM file");
    add_output_option(*command, options->output, "File to write");
    std::vector<std::string> formats{"csv", "tsv", "wav"};
    // The raw spellings come from the same source as the lookup, so a format added there is
    // accepted by --format without a change here.
    for (std::string& spelling : raw_format_spellings()) formats.push_back(std::move(spelling));
    command->add_option("--format", options->format, "csv, tsv, wav or a raw format; else from OUT's extension, in any case")
        ->option_text("FORMAT")
        ->check(CLI::IsMember(formats));
    command
        ->add_option_function<std::string>(
            "--values",
            [options](const std::string& name) {
                // The final case stands for "level": the IsMember check below turns any other name
                // away before this runs.
                options->values = name == "byte"    ? export_values::byte
                                  : name == "volts" ? export_values::volts
                                                    : export_values::level;
            },
            "Values of csv, tsv and f32: level (-128..127, the default), byte (stored, 0..255) or volts")
        ->check(CLI::IsMember({"level", "byte", "volts"}))
        ->option_text("KIND");
    command
        ->add_option("--vpp", options->vpp,
                     "With --values volts: the output's peak-to-peak voltage over the 255 steps, up to 1000")
        ->check(finite_above(0, max_vpp))
        ->option_text("V");
    add_profile_options(*command, options->profile, true, {"--format", "--values", "--vpp"},
                        "With --profile, the instrument's own file instead, OUT's extension choosing among its "
                        "files (profiles lists them and which facts are unverified).");
    command->callback([options] { run_export(*options); });
}
