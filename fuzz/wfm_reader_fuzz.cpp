// Loads the fuzzer's bytes as a WFM file.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    enter_scratch_directory();
    write_input_file("input.wfm", bytes, size);
    static const dataclass fresh;
    static dataclass d;
    d = fresh;
    mark_unused_samples(d);
    d.load("input.wfm");
    check_record_ranges(d);
    return 0;
}
