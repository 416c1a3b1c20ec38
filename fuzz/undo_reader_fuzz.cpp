// Restores the fuzzer's bytes as the undo file.
#include "fuzz/fuzz_support.h"
#include "shell/pulsora.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    enter_scratch_directory();
    write_input_file("pulundo.tmp", bytes, size);
    static const dataclass fresh;
    static dataclass d;
    d = fresh;
    mark_unused_samples(d);
    undo_mode = 1;
    d.undo_button();
    check_record_ranges(d);
    return 0;
}
