#pragma once
// The generator's three clock ranges, the one place that knows them: the code a WFM file
// stores, the name, the sample rate in hertz and the label the editor's readout shows. A
// record holds the range as clock_speed (the code), clockspeed (the rate) and speed (the label).
#include <iterator>

class dataclass;

struct clock_range {
    int code;
    const char* name;
    double rate;
    const char* label;
};

// The first is the range a new waveform starts with; a choice between equally good ranges
// prefers them in this order, and Change clock steps back through them, round the end.
inline constexpr clock_range clock_ranges[] = {
    {6, "High", 2000000.0, "High (62Hz to 1MHz)"},
    {0, "Medium", 250000.0, "Medium (16Hz to 61.999Hz)"},
    {2, "Low", 7812.5, "Low (0.24Hz to 15.999Hz)"},
};

// The range a code selects; an unknown code gives empty texts and rate 0.
constexpr clock_range clock_range_of(int clock_code) {
    for (const clock_range& range : clock_ranges)
        if (range.code == clock_code) return range;
    return {clock_code, "", 0.0, ""};
}

// The range Change clock selects after the one of `clock_code`; an unknown code gives 0 rate.
constexpr clock_range next_clock_range(int clock_code) {
    constexpr int count = static_cast<int>(std::size(clock_ranges));
    for (int i = 0; i < count; ++i)
        if (clock_ranges[i].code == clock_code) return clock_ranges[(i + count - 1) % count];
    return clock_range_of(-1);
}

// Brings the record's rate and label up to date with its clock code; an unknown code leaves
// both as they were.
void update_clock_readout(dataclass& wave);
