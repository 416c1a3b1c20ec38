#pragma once
// The first line of a table that export writes, which carries what the numbers cannot: the
// header, the clock code and the reserved word, so that importing the table restores them.
//   # pulsora-wfm header="Sine \"A\"" clock=6 reserved=1
// The header is quoted with backslash escapes (\" \\ and \xHH for any byte outside printable
// ASCII), so a line feed or a comma in it keeps the table one line per row.
#include <string>
#include <string_view>

#include "cli/inputs/imported_values.h"
#include "waveform/wfm_codec.h"

std::string table_metadata_line(const wfm_waveform& wave);

// Takes what the line says into `values`; false (and nothing taken) if it is not such a line.
bool read_table_metadata(std::string_view line, imported_values& values);
