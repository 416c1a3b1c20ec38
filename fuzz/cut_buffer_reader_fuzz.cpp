// Reads the fuzzer's bytes as the cut buffer through Paste or Paste and add, with the markers
// taken from the first bytes. The buffer is kept in memory, so every input reaches the reader.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "waveform/scratch_store.h"

namespace {
int marker_from(const std::uint8_t* b) { return (b[0] | (b[1] << 8)) % (last_sample + 1); }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 5) return 0;
    const scratch_in_memory in_memory;
    std::string why;
    write_scratch("pulsora.tmp", {bytes + 5, size - 5}, why);
    dataclass& d = fresh_record();
    const int a = marker_from(bytes), b = marker_from(bytes + 2);
    d.vmark[0] = static_cast<std::int16_t>(std::min(a, b));
    d.vmark[1] = static_cast<std::int16_t>(std::max(a, b));
    if (bytes[4] % 2 == 0) d.paste();
    else d.add();
    check_record_ranges(d);
    return 0;
}
