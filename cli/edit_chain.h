#pragma once
// A chain of operations on a waveform, given as words on the command line: the editor's own
// commands, run on an editor record with the editor's own code, and a few more.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "waveform/wfm_codec.h"

class dataclass;

class edit_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct edit_operation {
    std::string text;                       // as given: "shift-up 3"
    std::function<void(dataclass&)> apply;  // throws edit_error when it cannot be done
};

// The operations the words name, in order. Throws edit_error for an unknown name or a missing
// or bad argument.
std::vector<edit_operation> parse_operations(const std::vector<std::string>& words);

struct edit_markers {
    int marker_1 = 0, marker_2 = -1;   // the selection; -1: the end of the waveform
    int upper_level = 63, lower_level = -65;   // the two horizontal markers, as levels
};

// Runs the chain on `wave` as the editor would with these markers. Throws edit_error, naming
// the operation, when one cannot be done. The user's cut buffer and undo files are not touched.
wfm_waveform run_operations(const wfm_waveform& wave, const edit_markers& markers,
                            const std::vector<edit_operation>& operations);
