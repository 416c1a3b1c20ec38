/*
 * Builds a CLI11 validator that accepts a finite number above the floor and up to the ceiling,
 * where an infinite ceiling means no upper bound.
 */
#include "cli/number_range.h"

#include <charconv>
#include <cmath>

#include "cli/units_text.h"

CLI::Validator finite_above(double floor, double ceiling) {
    const std::string wanted = "a finite number above " + number_text(floor) +
                               (std::isfinite(ceiling) ? " and at most " + number_text(ceiling) : "");
    return CLI::Validator(
        [floor, ceiling, wanted](std::string& text) -> std::string {
            double value = 0;
            // NaN compares false with both bounds, so only the isfinite test stops it.
            if (!parse_all_of(text, value) || !std::isfinite(value) || value <= floor || value > ceiling)
                return "'" + text + "' is not " + wanted;
            return {};
        },
        "");
}
