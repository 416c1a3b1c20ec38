// Restores the fuzzer's bytes as the undo file, kept in memory.
#include <string>

#include "fuzz/fuzz_support.h"
#include "waveform/scratch_store.h"
#include "waveform/undo_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const scratch_in_memory in_memory;
    std::string why;
    write_scratch("pulundo.tmp", {bytes, size}, why);
    dataclass& d = fresh_record();
    undo_mode = 1;
    d.undo_button();
    check_record_ranges(d);
    return 0;
}
