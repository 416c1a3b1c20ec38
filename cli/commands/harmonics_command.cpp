// pulsora-wfm spectrum: the harmonics the generator puts out when it plays a waveform as an
// endless loop.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/commands/commands.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/outputs/harmonics_chart.h"
#include "cli/outputs/output_file.h"
#include "cli/signal/fourier_series.h"
#include "cli/signal/sample_scaling.h"
#include "cli/tool_error.h"
#include "cli/units_text.h"

namespace {

struct spectrum_options {
    std::string input;
    // The add_option check keeps this between 1 and wfm_max_length, so run_spectrum can cast it to
    // an unsigned size without meeting a negative number.
    int harmonics = 20;
    bool json = false;
    std::string png;
};

// JSON has no NaN: what cannot be said is null.
nlohmann::json number_or_null(double value) { return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(); }
// An unknown clock code has no rate, and its harmonics no frequency.
nlohmann::json hertz_or_null(double value, double rate) { return rate > 0 ? nlohmann::json(value) : nlohmann::json(); }

// The keys are the same for every waveform: a value that cannot be given becomes null instead of
// being left out, so a reader of the JSON need not test for missing keys. A THD of 0.01 gives a
// thd_db of 20 * log10(0.01) = -40, while a THD of 0 has a logarithm of minus infinity and gives
// null.
nlohmann::json json_of(const std::string& name, const wfm_waveform& wave, const loop_spectrum& spectrum, double rate) {
    const double thd = total_harmonic_distortion(spectrum);
    nlohmann::json report{{"file", name},
                          {"length", wave.samples.size()},
                          {"sample_rate", hertz_or_null(rate, rate)},
                          {"dc", spectrum.dc},
                          {"thd", number_or_null(thd)},
                          {"thd_db", number_or_null(20 * std::log10(thd))},
                          {"harmonics", nlohmann::json::array()}};
    for (const harmonic& h : spectrum.harmonics)
        report["harmonics"].push_back({{"k", h.number},
                                       {"frequency", hertz_or_null(h.frequency, rate)},
                                       {"amplitude", h.amplitude},
                                       {"db", number_or_null(relative_db(spectrum, h))},
                                       {"phase", h.phase}});
    return report;
}

// The format must hold exactly one conversion, and that for a double, as nothing checks it against
// the argument. Text beyond 63 characters is cut off by snprintf.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// NaN means there is no level to state and shows as a dash; a silent harmonic, whose logarithm is
// minus infinity, shows as -inf. Otherwise two decimals: -6.0206 becomes -6.02.
std::string db_text(double db) { return std::isnan(db) ? "-" : std::isinf(db) ? "-inf" : formatted("%.2f", db); }

void print_text(std::ostream& out, const std::string& name, const wfm_waveform& wave, const loop_spectrum& spectrum,
                double rate) {
    const auto n = wave.samples.size();
    out << name << ": " << n << " samples";
    // One loop takes n samples, so it repeats at rate / n: 1000 samples at 1000000 Hz loop at 1000
    // Hz. An unknown clock leaves both figures out.
    if (rate > 0) out << " at " << hertz_text(rate) << ", loop " << hertz_text(rate / static_cast<double>(n));
    out << '\n' << "  DC level  " << formatted("%+.3f", spectrum.dc) << " levels from the zero line\n";
    // A ratio to the fundamental, hence NaN when that is silent. A ratio of 0.05 prints as 5 % and
    // -26.02 dB.
    const double thd = total_harmonic_distortion(spectrum);
    out << "  THD       ";
    if (std::isnan(thd))
        out << "- (the fundamental is silent)\n";
    else
        out << formatted("%.4g %%", 100 * thd) << " (" << db_text(20 * std::log10(thd)) << " dB)\n";
    char line[128];
    // The column widths here must match those of the row format below, or the headings drift off
    // their columns. Both lines share the one buffer, which each call fills afresh.
    std::snprintf(line, sizeof line, "  %8s  %-12s %8s  %10s  %6s\n", "harmonic", "frequency", "dB", "amplitude",
                  "phase");
    out << line;
    for (const harmonic& h : spectrum.harmonics) {
        // The c_str() pointers belong to temporary strings that live until the end of this whole
        // statement, so they must be used inside the call and not stored first.
        std::snprintf(line, sizeof line, "  %8d  %-12s %8s  %10.3f  %6.1f\n", h.number,
                      rate > 0 ? hertz_text(h.frequency).c_str() : "-", db_text(relative_db(spectrum, h)).c_str(),
                      h.amplitude, h.phase);
        out << line;
    }
}

void run_spectrum(const spectrum_options& options) {
    const std::string name = input_name(options.input);
    const wfm_waveform wave = read_wfm_input(options.input);
    // Checked before the analysis and the report, both of which work with the number of samples;
    // the loop frequency is a division by it.
    if (wave.samples.empty()) throw bad_input(name + ": the waveform has no samples");
    const double rate = clock_range_of(wave.clock_code).rate;
    std::vector<double> levels(wave.samples.size());
    // Stored rows become signed levels about the zero line, so that the DC term measures the
    // distance from that line.
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = level_of_row(wave.samples[i]);
    const loop_spectrum spectrum = analyse_loop(levels, rate, options.harmonics);
    // Beyond N / 2 the harmonics repeat those below: fewer are shown than were asked for.
    if (spectrum.harmonics.size() < static_cast<std::size_t>(options.harmonics))
        std::cerr << "spectrum: " << name << ": --harmonics " << options.harmonics << " is more than N/2 of its "
                  << levels.size() << " samples; showing " << spectrum.harmonics.size() << '\n';

    // The picture is written before the report, so when writing it throws, no report is printed.
    if (!options.png.empty()) write_output(options.png, harmonics_chart_png(spectrum));
    // The stream for the report is chosen from the PNG's path, so the report and the picture need
    // not share one.
    std::ostream& out = report_stream(options.png);
    if (options.json)
        out << json_of(name, wave, spectrum, rate).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
    else
        print_text(out, name, wave, spectrum, rate);
    out.flush();
}

}  // namespace

void add_harmonics_command(CLI::App& app) {
    auto options = std::make_shared<spectrum_options>();
    auto* command = app.add_subcommand(
        "spectrum",
        "The harmonics of the waveform played as an endless loop, at k * rate / N: level in dB relative to the "
        "fundamental, amplitude and phase, with the total harmonic distortion and the DC level");
    add_input_argument(*command, "IN", options->input, "WFM file");
    // The upper limit is the longest waveform possible, not N/2, because the file's length is not
    // known while the options are parsed; run_spectrum deals with the rest by showing fewer and
    // saying so.
    command
        ->add_option("--harmonics", options->harmonics,
                     "How many harmonics, from the fundamental up; at most N/2 are shown (and a note says so)")
        ->check(CLI::Range(1, wfm_max_length))
        ->capture_default_str();
    command->add_flag("--json", options->json, "One JSON object instead of the table");
    command->add_option("--png", options->png, "Also draw the harmonics' levels as bars into this PNG file");
    command->callback([options] { run_spectrum(*options); });
}
