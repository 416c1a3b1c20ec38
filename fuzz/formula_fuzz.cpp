// Evaluates the fuzzer's bytes as a gen formula over a short loop. A bad formula may only end
// in a tool_error, and one that names a column names one inside the formula or just after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/signal/formula.h"
#include "cli/tool_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string formula(reinterpret_cast<const char*>(bytes), size);
    try {
        evaluate_formula(formula, 64, 7812.5, 1);
    } catch (const tool_error& error) {
        const std::string message = error.what();
        if (message.rfind("at column ", 0) == 0 && std::stoul(message.substr(10)) > size + 1) std::abort();
    }
    return 0;
}
