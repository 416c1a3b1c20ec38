#pragma once
// The length and clock range of a new waveform: the --length, --freq and --clock options
// that every command making a waveform shares, and the choice of a clock range and length
// for a wanted loop frequency.
#include <cstddef>
#include <optional>
#include <string>

namespace CLI {
class App;
}

struct loop_length_options {
    std::optional<std::size_t> length;  // --length N
    std::optional<double> frequency;    // --freq HZ
    std::string clock;                  // --clock NAME; empty: auto with --freq, else the input's or High
};

// What the loop's samples come from, which the help texts of --length and --freq describe.
enum class loop_source {
    input,    // an input of its own length, resampled to the one asked for
    formula,  // a formula computed at exactly the length asked for
};

// Adds --length, --freq and --clock to a subcommand.
void add_loop_length_options(CLI::App& command, loop_length_options& options, loop_source source);

// The names for options and messages: "high, medium or low", or "high|medium|low" with both
// separators "|".
std::string clock_names_text(const std::string& between = ", ", const std::string& last = " or ");

// The clock code a name selects: high, medium or low (any case). Throws a tool_error otherwise.
int clock_code_named(const std::string& name);

// The clock whose rate, in whole hertz, is `rate`: a sound file's own rate, if it is one of them.
std::optional<int> clock_code_of_rate(double rate);

// A clock range and length whose loop frequency rate / length comes closest to `frequency`
// (lengths 3 to 32700, which keep a fundamental of any phase). `clock` is "auto" (or empty) to
// try every range, or a range name.
// Throws a tool_error when no allowed range can play that frequency.
struct clock_choice {
    int clock_code;
    std::size_t length;
    double frequency;  // the loop frequency reached
};
clock_choice choose_clock(double frequency, const std::string& clock);

// The line that reports a choice: "1000 Hz: 2000 samples at High (2 MHz), error 0 Hz (0 ppm)".
std::string describe_choice(double wanted, const clock_choice& choice);

// What a command does with a loop of `input_length` values: keep the length, or resample to
// the length and clock that the options ask for. Throws a tool_error when the input is too
// long without --length or --freq, saying how to fit it, or when the options disagree.
struct loop_plan {
    std::size_t length;                  // samples of the result
    std::optional<int> clock_code;       // a clock the options fix
    std::optional<clock_choice> choice;  // set with --freq
};
loop_plan plan_loop(const loop_length_options& options, std::size_t input_length);
