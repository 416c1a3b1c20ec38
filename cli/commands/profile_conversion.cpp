/*
 * Ties the command line to the instrument conversions. Setup functions bind options to the
 * caller's fields, which CLI11 fills later while parsing, so the export, import and info functions
 * must run after that. On the way out, loop_of turns a WFM into levels and a loop frequency, from
 * which come either a native file's bytes or a playback plan to print. On the way in, native_input
 * recognises a file and hands import its values marked as levels, with a clock code if the file
 * states a sample rate.
 */
#include "cli/commands/profile_conversion.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/instruments/native_conversion.h"
#include "cli/instruments/plan_report.h"
#include "cli/outputs/output_file.h"
#include "cli/signal/loop_resampling.h"
#include "cli/signal/sample_scaling.h"
#include "cli/tool_error.h"
#include "cli/units_text.h"
#include "waveform/clock_ranges.h"

namespace {


// The profile's file that `output` names by its extension; standard output takes its first.
const native_format& output_format(const instrument_profile& profile, const std::string& output) {
    // Must come first: the branch for standard output takes front() of this list, which is
    // undefined on an empty one.
    if (profile.files.empty())
        throw usage_error(std::string(profile.name) + " has no file of its own: its waveforms go over the wire");
    if (output == "-") return native_format_of(profile.files.front());
    if (const native_format* format = profile_format_for(profile, output)) return *format;
    // Reached only when the extension fits none of the profile's files. The separator is added
    // from the second entry on, so two formats read like ".arb or .csv".
    std::string extensions;
    for (const file_format file : profile.files)
        extensions += std::string(extensions.empty() ? "" : " or ") + native_format_of(file).extension;
    throw usage_error(output + ": " + profile.name + " takes " + extensions + " files");
}

}  // namespace

void add_profile_options(CLI::App& command, profile_options& options, bool writes_file,
                         const std::vector<std::string>& excluded, const std::string& what_it_does) {
    // Appended to the description already there, so this has to be called after the command was
    // given its own text.
    command.description(command.get_description() + ". " + what_it_does);
    auto* profile = command
                        .add_option("--profile", options.profile,
                                    "An instrument profile (see the profiles command, which also says which of "
                                    "their facts are unverified)")
                        ->option_text("NAME");
    // CLI11 looks each name up on the command and throws if it is not there, so the excluded
    // options must be added before this function is called.
    for (const std::string& name : excluded) profile->excludes(name);
    plan_options& plan = options.plan;
    command
        .add_option("--freq", plan.frequency, "With --profile: the loop frequency, else the WFM's own from its clock")
        ->needs(profile)
        ->option_text("HZ");
    command.add_option("--length", plan.length, "With --profile: the points the instrument gets, resampled to")
        ->needs(profile)
        ->option_text("N");
    command
        .add_option_function<std::string>(
            "--scale",
            [&plan](const std::string& name) {
                // The IsMember check runs before this function, so anything other than fit can
                // only be level. plan refers into the caller's options, which must therefore
                // outlive the parsing.
                plan.scaling = name == "fit" ? code_scaling::fit : code_scaling::level;
            },
            "With --profile: level (the default) keeps the levels on the instrument's scale, fit spreads the loop's "
            "minimum..maximum over all its codes")
        ->check(CLI::IsMember({"level", "fit"}))
        ->needs(profile)
        ->option_text("level|fit");
    command.add_option("--amplitude", plan.amplitude, "With --profile: the Vpp of the full code range; default 1")
        ->needs(profile)
        ->option_text("VPP");
    if (writes_file)
        command.add_option("--offset", plan.offset, "With --profile: the volts at the middle code; default 0")
            ->needs(profile)
            ->option_text("V");
}

void add_native_import_option(CLI::App& command, std::string& profile) {
    command.description(command.get_description() +
                        " An instrument's own file is recognised by its content (Keysight and Hantek .arb, Tektronix "
                        ".tfw, Siglent CSV) and comes back exactly, its stated sample rate or frequency choosing the "
                        "clock; a Siglent .bin or Rigol .RAF has no header and needs --profile.");
    // The exclusion is looked up by name, so --raw must already be on the command; import adds it
    // earlier.
    command.add_option("--profile", profile, "The instrument profile of a headerless native file (.bin, .RAF)")
        ->excludes("--raw")
        ->option_text("NAME");
}

// The profile and the output format are settled before the input is read, so a wrong name or
// extension fails without using up standard input or touching the output.
void export_for_profile(const std::string& input, const std::string& output, const profile_options& options) {
    const instrument_profile& profile = profile_named(options.profile);
    const native_format& format = output_format(profile, output);
    const std::string source = input_name(input);
    const wfm_waveform wave = read_wfm_input(input);
    const wfm_loop loop = loop_of(wave);
    // resample_loop is passed in as a function, which lets the conversion change the number of
    // points without choosing a resampler itself.
    const native_file file =
        native_file_of(loop.levels, loop.frequency, format, options.plan, resample_loop, source, wave.header);
    write_output(output, file.bytes);
    // Warnings come after the file is written and go to standard error, because the output itself
    // may be standard output.
    for (const std::string& warning : file.plan.warnings) std::cerr << "export: " << source << ": " << warning << '\n';
}

// An empty result means that the bytes are not taken for an instrument's file, and import goes on
// to its other readers. Without a profile name the format has to be found with no profile to go
// by, hence the null pointer.
std::optional<imported_values> native_input(std::span<const unsigned char> bytes, const std::string& source,
                                            const std::string& profile) {
    const native_format* format =
        native_format_of_file(bytes, source, profile.empty() ? nullptr : &profile_named(profile));
    if (!format) return std::nullopt;
    const native_loop loop = native_loop_of(*format, bytes, source);
    imported_values input;
    input.source = source;
    input.values.assign(loop.levels.begin(), loop.levels.end());
    // Tells import that these numbers are levels already, so it keeps them exactly unless --scale
    // or --range is given.
    input.own_values = value_kind::level;
    // Without a stated rate the clock code stays unset and import falls back on its own choice. A
    // clock code planned from import's loop options goes before the one picked here.
    if (loop.sample_rate) {
        const wfm_clock_pick pick = wfm_clock_nearest(*loop.sample_rate);
        input.clock_code = pick.clock_code;
        const clock_range range = clock_range_of(pick.clock_code);
        // The points are kept and only the speed changes. If a file of 1000 points states 1100000
        // Hz and the nearest clock runs at 1000000 Hz, the loop plays at 1000 Hz instead of 1100.
        if (!pick.exact)
            std::cerr << "import: " << source << ": no WFM clock plays its " << hertz_text(*loop.sample_rate)
                      << " sample rate exactly: " << range.name << " (" << hertz_text(range.rate)
                      << ") plays the loop at " << hertz_text(range.rate / static_cast<double>(loop.levels.size()))
                      << '\n';
    }
    return input;
}

void info_for_profile(const std::vector<std::string>& files, const profile_options& options, bool json) {
    // Looked up once, outside the try block, so an unknown profile ends the run instead of being
    // reported again for each file.
    const instrument_profile& profile = profile_named(options.profile);
    refuse_repeated_standard_input(files);
    bool failed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string source = input_name(files[i]);
        // Planning is inside the try block along with reading, so a waveform the instrument cannot
        // take is reported like an unreadable one and the next file still gets its turn.
        try {
            const wfm_loop loop = loop_of(read_wfm_input(files[i]));
            const playback_plan plan =
                plan_for(loop.levels, loop.frequency, profile, options.plan, resample_loop, source);
            if (json)
                std::cout << plan_json(source, plan, options.plan).dump() << '\n';
            else
                std::cout << (i > 0 ? "\n" : "") << plan_text(source, plan, options.plan);
        } catch (const tool_error& error) {
            std::cerr << "info: " << error.what() << '\n';
            failed = true;
        }
    }
    if (failed) throw bad_input("");
}

// Turns stored rows into signed levels and works out how often the loop repeats: 250 samples at
// 1000000 Hz give 4000 Hz. With an unknown clock or no samples the frequency is left unassigned,
// which also avoids dividing by zero.
wfm_loop loop_of(const wfm_waveform& wave) {
    wfm_loop loop;
    for (const std::uint8_t row : wave.samples) loop.levels.push_back(level_of_row(row));
    const double rate = clock_range_of(wave.clock_code).rate;
    if (rate > 0 && !wave.samples.empty()) loop.frequency = rate / static_cast<double>(wave.samples.size());
    return loop;
}
