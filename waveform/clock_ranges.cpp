/*
 * Looks the clock code up in the range table; an unknown code's zero rate ends the update early.
 */
#include "waveform/clock_ranges.h"

#include <cstdio>

#include "waveform/dataclass.h"

void update_clock_readout(dataclass& wave) {
    const clock_range range = clock_range_of(wave.clock_speed);
    if (range.rate == 0) return;
    std::snprintf(wave.speed, sizeof wave.speed, "%s", range.label);
    wave.clockspeed = static_cast<float>(range.rate);
}
