#include "waveform/noise.h"

#include <cstdint>

namespace {
// A 32-bit linear congruential generator; its upper bits are the better mixed ones.
constexpr std::uint32_t start_state = 1;
std::uint32_t state = start_state;
}  // namespace

void restart_noise() { state = start_state; }

int next_noise() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
