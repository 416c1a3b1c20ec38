#pragma once
// The one mapping between the editor's levels (-128..127, 0 the zero line) and an instrument's
// codes, both ways, used by every native file, the planner and the uploads. Level -128 is the
// lowest code, 0 the middle and +128 (one past the top level) the highest, so the scale is the
// generator's own; a range of exactly 256 codes holds each level as itself (code = lo + 128 + L),
// as the WFM stores its samples, where the general rule would squeeze 256 levels into 255 steps.
#include <span>
#include <vector>

struct code_range {
    int lo = 0;
    int hi = 0;
};

// A linear scale with level 0 at `mid` and level +-128 at mid +- half: codes, or volts.
struct level_scale {
    double mid = 0;
    double half = 1;
};

level_scale scale_of(code_range codes);
// Level to value and back on a scale, unrounded (the volts of a file that holds volts).
double value_of_level(double level, level_scale scale);
double level_of_value(double value, level_scale scale);

// round(mid + L/128 * half), halves away from zero, kept inside the range (a resampled loop
// may overshoot a level's range by a little).
int code_of_level(double level, code_range codes);
// round((value - mid)/half * 128), halves away from zero, clamped to -128..127: a code on its
// range's scale, or volts on the scale of an amplitude and offset.
int level_on_scale(double value, level_scale scale);
int level_of_code(double code, code_range codes);

// --scale fit: the smallest level becomes `lo` and the largest `hi`; a flat loop sits at the
// code of its level.
std::vector<int> fit_codes(std::span<const double> levels, code_range codes);
