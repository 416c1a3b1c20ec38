#pragma once
// The generator's three clock ranges, the one place that knows them: the code a WFM file
// stores, the name, the sample rate in hertz and the label the editor's readout shows. A
// record holds the range as clock_speed (the code), clockspeed (the rate) and speed (the label).

class dataclass;

struct clock_range {
    int code;
    const char* name;
    double rate;
    const char* label;
};

// In the order a choice between equally good ranges prefers them.
inline constexpr clock_range clock_ranges[] = {
    {6, "High", 2000000.0, "High (62Hz to 1MHz)"},
    {0, "Medium", 250000.0, "Medium (16Hz to 61.999Hz)"},
    {2, "Low", 7812.5, "Low (0.24Hz to 15.999Hz)"},
};

// The range a code selects; an unknown code gives empty texts and rate 0.
clock_range clock_range_of(int clock_code);

// Brings the record's rate and label up to date with its clock code; an unknown code leaves
// both as they were.
void update_clock_readout(dataclass& wave);
