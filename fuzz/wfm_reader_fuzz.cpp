// Loads the fuzzer's bytes as a WFM file.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    dataclass& d = record_for_input("input.wfm", bytes, size);
    d.load("input.wfm");
    check_record_ranges(d);
    return 0;
}
