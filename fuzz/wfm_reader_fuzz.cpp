// Loads the fuzzer's bytes as a WFM file, through the file reader that Load uses.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    write_input_file("input.wfm", {bytes, size});
    dataclass& d = fresh_record();
    d.load("input.wfm");
    check_record_ranges(d);
    return 0;
}
