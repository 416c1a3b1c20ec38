// render: a PNG plot of a waveform as the generator plays it, or the editor's own screen.
#include <CLI/CLI.hpp>
#include <charconv>
#include <string_view>
#include <memory>

#include "cli/commands/commands.h"
#include "cli/commands/editor_screen.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/outputs/output_file.h"
#include "cli/outputs/waveform_plot.h"
#include "cli/tool_error.h"
#include "cli/units_text.h"

namespace {

struct render_options {
    // The size stays text until run_render splits it, so a malformed one is reported there and not
    // by the option parser.
    std::string input, output, size = "1000x400";
    int loops = 2;
    bool screen = false;
};

// The size is checked before the input is read, so a bad --size fails without touching any file.
// With --screen the default size passes this check and is then not used.
void run_render(const render_options& options) {
    int width = 0, height = 0;
    const std::string& size = options.size;
    // "1000x400" splits at index 4 into "1000" and "400". The test for a missing 'x' has to come
    // first, because the substr calls after it rely on a real position.
    const auto x = size.find('x');
    if (x == std::string::npos || !parse_all_of(std::string_view(size).substr(0, x), width) ||
        !parse_all_of(std::string_view(size).substr(x + 1), height) || width < plot_min_width ||
        height < plot_min_height || width > plot_max_side || height > plot_max_side)
        throw usage_error("--size " + options.size + ": give WIDTHxHEIGHT, from " + std::to_string(plot_min_width) +
                          "x" + std::to_string(plot_min_height) + " to " + std::to_string(plot_max_side) + "x" +
                          std::to_string(plot_max_side));
    const std::vector<unsigned char> bytes = read_input(options.input);
    // The file is decoded for --screen too, although that branch draws from the raw bytes and the
    // plot alone uses the result.
    const wfm_waveform wave = wfm_from_input_bytes(bytes, options.input);
    const indexed_image image = options.screen ? editor_screen_after_load(bytes, editor_file_name(options.input))
                                               : plot_waveform(wave, options.loops, width, height);
    const auto png = png_bytes(image);
    // An empty result is the encoder's failure sign; throwing here keeps write_output from being
    // called with no image.
    if (png.empty()) throw bad_input("libpng could not encode the image");
    write_output(options.output, png);
}

}  // namespace

void add_render_command(CLI::App& app) {
    auto options = std::make_shared<render_options>();
    auto* command = app.add_subcommand(
        "render",
        "Draw a WFM file as a PNG: the waveform as the generator plays it, some loops with the joins "
        "marked, levels and time on the axes; or with --screen the editor's own 640x480 screen after "
        "loading the file");
    add_input_argument(*command, "IN", options->input, "WFM file");
    add_output_option(*command, options->output, "PNG file to write");
    command->add_option("--loops", options->loops, "Loops drawn one after the other, 1 to 100; default 2")
        ->option_text("K")
        ->check(CLI::Range(1, 100));
    command->add_option("--size", options->size, "Width and height of the plot in pixels; default 1000x400")
        ->option_text("WxH");
    // CLI11 counts an option as given when it is on the command line, so the defaults of --loops
    // and --size do not clash with --screen.
    command
        ->add_flag("--screen", options->screen,
                   "The editor's screen after Load wave of this file instead (its name as the editor shows it: "
                   "the file's own if the file requester lists it, else WAVE.WFM)")
        ->excludes("--loops")
        ->excludes("--size");
    command->callback([options] { run_render(*options); });
}
