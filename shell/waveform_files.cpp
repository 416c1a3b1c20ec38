// Save wave's questions and reports; the file itself is the record's own business.
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/text_dialog.h"
#include "toolkit/screen_services.h"
#include "waveform/dataclass.h"
#include "waveform/record_wfm.h"

void dataclass::save() {
    // The name less its extension; a name too short to have one offers nothing.
    const size_t name_length = std::strlen(file_name);
    const std::string default_name(file_name, name_length >= 4 ? name_length - 4 : 0);
    const char* typed = get_string("SAVE WAVEFORM", "Enter file name:", 8, default_name.c_str());
    if (std::strcmp(typed, cancel_sentinel) == 0 || typed[0] == '\0') return;
    std::snprintf(file_name, sizeof file_name, "%s.wfm", typed);
    std::string why;
    if (!write_wfm_file(*this, why)) report_on_help_line((std::string("Could not write ") + file_name).c_str());
}
