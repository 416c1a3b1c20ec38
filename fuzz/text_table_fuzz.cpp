// Reads the fuzzer's bytes as a text table, with and without a column asked for, and imports
// what it finds the way import does. Bad input may only end in a tool_error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "cli/inputs/text_table.h"
#include "cli/signal/loop_resampling.h"
#include "cli/signal/sample_scaling.h"
#include "cli/tool_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const unsigned char> text(bytes, size);
    for (const char* column : {"", "2", "CH1"}) {
        try {
            const imported_values table = read_text_table(text, "fuzz.csv", column);
            if (table.values.empty() || table.values.size() != table.lines.size()) std::abort();
            const auto loop = resample_loop(table.values, 1 + table.values.size() % 97);
            scale_to_samples(loop, {}, [](std::size_t) { return std::string(); });
        } catch (const tool_error&) {
        }
    }
    return 0;
}
