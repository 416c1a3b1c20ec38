// edit: the editor's own operations, and a few more, applied in order to a WFM file.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands/commands.h"
#include "cli/commands/edit_chain.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/outputs/output_file.h"
#include "cli/signal/loop_length.h"
#include "cli/tool_error.h"

namespace {

// The selection and markers are kept as typed; an empty string means the option was not given.
struct edit_options {
    std::string input, output;
    std::string select, markers;
    std::vector<std::string> operations;
};

// An option left out keeps the default that edit_markers starts with. Only the form A:B or U:L is
// checked here; run_operations checks the ranges, since the waveform's length is not known yet.
edit_markers markers_of(const edit_options& options) {
    edit_markers markers;
    if (!options.select.empty() && !parse_number_pair(options.select, markers.marker_1, markers.marker_2))
        throw bad_input("--select " + options.select + ": expected A:B, two sample indices");
    if (!options.markers.empty() && !parse_number_pair(options.markers, markers.upper_level, markers.lower_level))
        throw bad_input("--markers " + options.markers + ": expected U:L, two levels");
    return markers;
}

// Markers and operations are parsed before the input is read, so a mistyped option is reported
// first. The chain runs and its result is encoded before write_output is called, so when an
// operation fails nothing is written.
void run_edit(const edit_options& options) {
    const auto markers = markers_of(options);
    const auto operations = parse_operations(options.operations);
    const wfm_waveform wave = read_wfm_input(options.input);
    write_output(options.output, encode_wfm(run_operations(wave, markers, operations)));
}

}  // namespace

// The options are shared with the callback because it runs after this function has returned. The
// operations arrive as one flat list of words; parse_operations decides which are names and which
// are arguments.
void add_edit_command(CLI::App& app) {
    auto options = std::make_shared<edit_options>();
    auto* command = app.add_subcommand(
        "edit",
        "Apply operations in order, the editor's with its own arithmetic: line, noise, sine, remove-dc, shift-up N, "
        "shift-down N, flip-x, flip-y, clear, zero-cross, keep-selection; and normalize, gain G, offset L, repeat K, "
        "concat FILE, crop A:B, resample N, set-header TEXT, set-clock " +
            clock_names_text("|", "|"));
    add_input_argument(*command, "IN", options->input, "WFM file to edit");
    command->add_option("OP", options->operations, "The operations and their arguments")->required();
    add_output_option(*command, options->output, "WFM file to write");
    command->add_option("--select", options->select,
                        "A:B puts Marker 1 at sample A and Marker 2 at B; the default, and the selection after an "
                        "operation that changes the length, is the whole waveform");
    command->add_option("--markers", options->markers,
                        "U:L puts the upper and lower horizontal markers at levels U and L (default 63:-65)");
    command->callback([options] { run_edit(*options); });
}
