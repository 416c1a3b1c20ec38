#include "waveform/undo_store.h"

#include <algorithm>

#include "shell/pulsora.h"
#include "toolkit/screen_services.h"
#include "waveform/dataclass.h"
#include "waveform/scratch_store.h"

namespace {
const char* const undo_name = "pulundo.tmp";
constexpr int undo_length = last_sample;  // the snapshot holds samples 0 to 32699
}  // namespace

bool write_undo_snapshot(const dataclass& d, std::string& why) {
    return write_scratch(undo_name, {d.data, undo_length}, why);
}

void dataclass::undo() {
    if (undo_mode == 0) return;
    std::string why;
    if (!write_undo_snapshot(*this, why)) report_on_help_line("Undo unavailable: could not write pulundo.tmp");
}

void dataclass::undo_button() {
    if (undo_mode == 0) return;
    const auto file = read_scratch(undo_name, undo_length);
    // A short file restores only the samples it holds.
    if (file) std::copy(file->begin(), file->end(), data);
}
