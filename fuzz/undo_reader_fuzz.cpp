// Restores the fuzzer's bytes as the undo file.
#include "fuzz/fuzz_support.h"
#include "shell/pulsora.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    dataclass& d = record_for_input("pulundo.tmp", bytes, size);
    undo_mode = 1;
    d.undo_button();
    check_record_ranges(d);
    return 0;
}
