// Runs the fuzzer's bytes as an edit: the first four bytes place the two markers and the two
// level markers, the rest, split at spaces, are the operations, on a waveform of 300 samples.
// Every editor command then meets selections and levels of every kind; a bad chain may only
// end in a tool_error. concat is left out: it would read whatever file the bytes name.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/edit_chain.h"
#include "cli/tool_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4) return 0;
    wfm_waveform wave;
    for (int i = 0; i < 300; ++i) wave.samples.push_back(static_cast<std::uint8_t>(i * 37));
    edit_markers markers;
    markers.marker_1 = bytes[0];
    markers.marker_2 = bytes[0] + bytes[1];
    markers.upper_level = 127 - bytes[2];
    markers.lower_level = 127 - bytes[2] - bytes[3];
    std::istringstream text(std::string(reinterpret_cast<const char*>(bytes + 4), size - 4));
    std::vector<std::string> words;
    for (std::string word; text >> word;) {
        if (word == "concat") return 0;
        words.push_back(word);
    }
    try {
        run_operations(wave, markers, parse_operations(words));
    } catch (const tool_error&) {
    }
    return 0;
}
