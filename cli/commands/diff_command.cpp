// diff: whether two WFM files hold the same waveform, and where they part.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "cli/commands/commands.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/signal/sample_scaling.h"
#include "cli/tool_error.h"
#include "cli/wfm_header.h"

namespace {

// Both fields are paths as typed, where "-" means standard input; run_diff reads first as A and
// second as B.
struct diff_options {
    std::string first, second;
};

// The number is printed even when the code has no known range, so two different unknown codes can
// still be told apart in the difference line.
std::string clock_text(int code) {
    const auto range = clock_range_of(code);
    return std::to_string(code) + " (" + (range.rate > 0 ? range.name : "unknown") + ")";
}

void run_diff(const diff_options& options) {
    // Standard input read for A leaves nothing for B, which would then look like an empty file.
    if (options.first == "-" && options.second == "-") throw usage_error("A and B cannot both be standard input");
    // A is read before B, so when both are unreadable the error is about A.
    const wfm_waveform a = read_wfm_input(options.first), b = read_wfm_input(options.second);
    std::vector<std::string> differences;
    const auto& sa = a.samples;
    const auto& sb = b.samples;
    if (sa.size() != sb.size())
        differences.push_back("length: " + std::to_string(sa.size()) + " and " + std::to_string(sb.size()) +
                              " samples");
    // Samples past the shorter length are covered by the length line alone. With 100 and 120
    // samples, indices 0 to 99 are compared and the count reads "of 100".
    const std::size_t common = std::min(sa.size(), sb.size());
    // Starting first at common, one past the last index compared, lets std::min take the first
    // mismatch without a special case.
    std::size_t first = common, count = 0;
    int largest = 0;
    for (std::size_t i = 0; i < common; ++i) {
        if (sa[i] == sb[i]) continue;
        first = std::min(first, i);
        ++count;
        largest = std::max(largest, std::abs(level_of_row(sa[i]) - level_of_row(sb[i])));
    }
    // The guard also protects the lookups below: with no mismatch, first still equals common,
    // which is past the end of the shorter waveform.
    if (count > 0)
        differences.push_back(
            "samples: " + std::to_string(count) + " of " + std::to_string(common) + " differ, the first at index " +
            std::to_string(first) + " (level " + std::to_string(level_of_row(sa[first])) + " and " +
            std::to_string(level_of_row(sb[first])) + "), the largest by " + std::to_string(largest) + " levels");
    if (a.header != b.header)
        differences.push_back("header: '" + shown_header(a.header) + "' and '" + shown_header(b.header) + "'");
    if (a.clock_code != b.clock_code)
        differences.push_back("clock code: " + clock_text(a.clock_code) + " and " + clock_text(b.clock_code));
    if (a.reserved != b.reserved)
        differences.push_back("reserved word: " + std::to_string(a.reserved) + " and " + std::to_string(b.reserved));
    if (differences.empty()) return;
    for (const std::string& line : differences) std::cout << line << '\n';
    // The differences are flushed before the throw, whose message is empty because these lines are
    // the whole report; the exception is there for the exit status.
    std::cout.flush();
    throw bad_input("");
}

}  // namespace

void add_diff_command(CLI::App& app) {
    auto options = std::make_shared<diff_options>();
    auto* command = app.add_subcommand(
        "diff",
        "Compare two WFM files: silent with exit status 0 when they hold the same waveform, else what differs "
        "(the first differing sample, how many differ, the largest difference, header and clock) and 1");
    add_input_argument(*command, "A", options->first, "First WFM file");
    add_input_argument(*command, "B", options->second, "Second WFM file");
    command->callback([options] { run_diff(*options); });
}
