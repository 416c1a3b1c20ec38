// Runs the fuzzer's bytes as an edit: the first four bytes place the two markers and the two
// level markers, the rest, split at spaces, are the operations, on a waveform of 300 samples.
// Every editor command then meets selections and levels of every kind; a bad chain may only
// end in a tool_error. concat reads only names in the scratch directory, which holds one
// WFM file, more.wfm: a path with a slash could name a pipe or a terminal that never ends.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands/edit_chain.h"
#include "cli/tool_error.h"
#include "fuzz/fuzz_support.h"
#include "waveform/wfm_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4) return 0;
    static const bool scratch_ready = [] {
        write_input_file("more.wfm", encode_wfm({"More", {0, 64, 128, 192, 255}, 6, 1}));
        return true;
    }();
    (void)scratch_ready;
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
        if (!words.empty() && words.back() == "concat" && word.find('/') != std::string::npos) return 0;
        words.push_back(word);
    }
    try {
        run_operations(wave, markers, parse_operations(words));
    } catch (const tool_error&) {
    }
    return 0;
}
