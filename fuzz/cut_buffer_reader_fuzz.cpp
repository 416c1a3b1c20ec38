// Reads the fuzzer's bytes as the cut buffer through Paste, Paste and add or Flip X, with the
// markers taken from the first bytes.
#include <algorithm>

#include "fuzz/fuzz_support.h"

namespace {
int marker_from(const std::uint8_t* b) { return (b[0] | (b[1] << 8)) % (last_sample + 1); }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 5) return 0;
    dataclass& d = record_for_input("pulsora.tmp", bytes + 5, size - 5);
    const int a = marker_from(bytes), b = marker_from(bytes + 2);
    d.vmark[0] = static_cast<std::int16_t>(std::min(a, b));
    d.vmark[1] = static_cast<std::int16_t>(std::max(a, b));
    switch (bytes[4] % 3) {
    case 0: d.paste(); break;
    case 1: d.add(); break;
    default: d.flip_x(); break;
    }
    check_record_ranges(d);
    return 0;
}
