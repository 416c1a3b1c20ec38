#pragma once
// Values handed over block by block, so that an input of a billion values is never held whole.
#include <cstddef>
#include <functional>
#include <span>

// Fills the block with the next values and returns how many it wrote; 0 once all are given.
// It may throw a tool_error for a value or a file that goes wrong on the way.
using value_stream = std::function<std::size_t(std::span<double> block)>;

// The values of a span, block by block.
value_stream stream_of(std::span<const double> values);
