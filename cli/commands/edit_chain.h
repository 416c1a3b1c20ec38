#pragma once
// A chain of operations on a waveform, given as words on the command line: the editor's own
// commands, run on an editor record with the editor's own code, and a few more.
#include <functional>
#include <string>
#include <vector>

#include "waveform/wfm_codec.h"

class dataclass;

struct edit_operation {
    std::string text;                       // as given: "shift-up 3"
    std::function<void(dataclass&)> apply;  // throws a tool_error when it cannot be done
};

// The operations the words name, in order. Throws a usage error for an unknown name, a missing
// or bad argument, or a concat of standard input ("-") when that is taken already, by the input
// or an earlier concat. The file of a concat is read here.
std::vector<edit_operation> parse_operations(const std::vector<std::string>& words,
                                             bool standard_input_taken = false);

struct edit_markers {
    int marker_1 = 0, marker_2 = -1;          // the selection; -1: the end of the waveform
    int upper_level = 63, lower_level = -65;  // the two horizontal markers, as levels
};

// "A:B" as two whole numbers (either may be negative); false if it is not that.
bool parse_number_pair(const std::string& text, int& a, int& b);

// A selection "A:B" (0 <= A <= B) or "A:end" as the two markers, -1 standing for the end;
// false if it is not that.
bool parse_selection(const std::string& text, int& marker_1, int& marker_2);

// Runs the chain on `wave` as the editor would with these markers. Throws a tool_error, naming
// the operation, when one cannot be done. An operation that changes the length selects the
// whole of its result. The user's cut buffer and undo files are not touched.
wfm_waveform run_operations(const wfm_waveform& wave, const edit_markers& markers,
                            const std::vector<edit_operation>& operations);
