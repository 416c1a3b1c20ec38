#pragma once
// Reading numbers from text tables: CSV, TSV, whitespace-separated columns, semicolons with
// decimal commas, and the CSV files oscilloscopes save (a preamble of metadata, then time and
// value columns), all told apart from the text itself.
#include <span>
#include <string>

#include "cli/inputs/imported_values.h"

// `column`: empty to take the value column the layout shows (the only numeric column, or the
// one after time), a column number from 1, or a column's name in the header. Throws a
// tool_error that names the line and column of the first bad cell.
imported_values read_text_table(std::span<const unsigned char> text, const std::string& source,
                                const std::string& column);
