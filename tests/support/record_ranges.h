#pragma once
// The ranges every operation keeps the waveform record in, checked by the soak and the fuzz
// targets alike: the markers in the working range and in order, the view's zoom a power of
// two from 1/64 to 64 and its start inside the samples.
#include <string>

class dataclass;

// What is out of range, as "vmark 1 = 40000", or empty when nothing is.
std::string record_range_problem(const dataclass& d);
