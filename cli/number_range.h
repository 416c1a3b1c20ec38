#pragma once
// A check for a numeric option: CLI11's own ranges let "nan" through and say nothing of
// infinity, so a number that must be finite and within bounds is checked here.
#include <CLI/CLI.hpp>

// Passes a finite number above `floor` and at most `ceiling`; else CLI11 reports a usage error
// that names the option.
CLI::Validator finite_above(double floor, double ceiling);
