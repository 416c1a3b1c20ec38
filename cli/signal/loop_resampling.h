#pragma once
// Resampling one loop of a periodic signal to another number of samples, band-limited: the
// harmonics that both lengths can carry are kept exactly and nothing above them comes back as
// an alias, so a sine stays a clean sine and the join of the loop stays as smooth as the rest.
#include <cstddef>
#include <span>
#include <vector>

// One loop of `length` samples (at least 1) from the loop `loop` (at least 1 sample).
std::vector<double> resample_loop(std::span<const double> loop, std::size_t length);
