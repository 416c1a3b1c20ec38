// Reads the fuzzer's bytes as one instrument's native file (FUZZ_FORMAT, set by the build):
// bad input may only end in a tool_error, and what reads must write back to the same points.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/instruments/native_formats.h"
#include "cli/instruments/playback_plan.h"
#include "cli/tool_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const native_format& format = *std::find_if(
        native_formats().begin(), native_formats().end(),
        [](const native_format& row) { return std::string_view(row.name) == FUZZ_FORMAT; });
    try {
        const native_wave wave = read_native(format, {bytes, size}, "fuzz");
        const auto levels = levels_of(wave, format);
        if (levels.size() != wave.values.size()) std::abort();
        if (read_native(format, format.write(wave), "fuzz").values != wave.values) std::abort();
    } catch (const tool_error&) {
    }
    return 0;
}
