/*
 * Turns a value's index into the place a message names.
 */
#include "cli/inputs/imported_values.h"

std::string imported_values::locate(std::size_t index) const {
    if (lines.empty()) return source + ": sample " + std::to_string(index);
    // With column 0, index 4 is reported as cell 5 of its line.
    return source + ":" + std::to_string(lines[index]) + ":" + std::to_string(column == 0 ? index + 1 : column);
}
