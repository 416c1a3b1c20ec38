#pragma once
// Resampling one loop of a periodic signal to another number of samples, band-limited: the
// harmonics that both lengths can carry are kept exactly and nothing above them comes back as
// an alias, so a sine stays a clean sine and the join of the loop stays as smooth as the rest.
#include <cstddef>
#include <span>
#include <vector>

#include "cli/signal/value_stream.h"

// One loop of `length` samples (at least 1) from the loop `loop` (at least 1 sample).
std::vector<double> resample_loop(std::span<const double> loop, std::size_t length);
// The same for a loop of `n` values that `next` gives block by block, never held whole when it
// is much longer than `length`: time and memory grow with n, whatever the ratio.
std::vector<double> resample_stream(const value_stream& next, std::size_t n, std::size_t length);
