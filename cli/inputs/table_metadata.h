#pragma once
// The first line of a table that export writes, which carries what the numbers cannot: the
// header, the clock code and the reserved word, so that importing the table restores them.
//   # pulsora-wfm header="Sine \"A\"" clock=6 reserved=1
//   # pulsora-wfm header="Sine" clock=6 reserved=1 vpp=5.1
// The second for volts: the peak-to-peak voltage of the full range gives each volt its level.
// The header is UTF-8, quoted with backslash escapes (\" \\ and \xHH for a control character,
// HH its code in the editor's code page), so a line feed or a comma in it keeps the table one
// line per row.
#include <optional>
#include <string>
#include <string_view>

#include "cli/inputs/imported_values.h"
#include "waveform/wfm_codec.h"

std::string table_metadata_line(const wfm_waveform& wave, std::optional<double> vpp);

// Takes what the line says into `values` (the header as UTF-8); false (and nothing taken) if
// it is not such a line; its vpp goes to `volts_vpp`. A clock code or reserved word that no 16-bit word holds is a
// tool_error naming `where`, the line ("table.csv:1").
bool read_table_metadata(std::string_view line, const std::string& where, imported_values& values);
