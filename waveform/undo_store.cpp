/*
 * Saves and restores the samples through the scratch store; `undo()` has to run before the change
 * that `undo_button()` is to take back.
 */
#include "waveform/undo_store.h"

#include <algorithm>

#include "waveform/dataclass.h"
#include "waveform/scratch_store.h"

int undo_mode = 0;

namespace {
constexpr int undo_length = last_sample;  // the snapshot holds samples 0 to 32699
}  // namespace

bool write_undo_snapshot(const dataclass& d, std::string& why) {
    return write_scratch(undo_file_name, {d.data, undo_length}, why);
}

std::string dataclass::undo() {
    // An empty result means either that undo is off or that the snapshot was written.
    if (undo_mode == 0) return {};
    std::string why;
    if (write_undo_snapshot(*this, why)) return {};
    return std::string("Undo unavailable: could not write ") + undo_file_name;
}

void dataclass::undo_button() {
    if (undo_mode == 0) return;
    // The limit keeps a longer file from being copied past the snapshot's range.
    const auto file = read_scratch(undo_file_name, undo_length);
    // A short file restores only the samples it holds.
    if (file) std::copy(file->begin(), file->end(), data);
}
