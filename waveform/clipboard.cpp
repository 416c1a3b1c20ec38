#include "waveform/dataclass.h"

// Not built yet: cut buffer and undo store.
void dataclass::cut() {}
void dataclass::copy() {}
void dataclass::paste() {}
void dataclass::undo() {}
void dataclass::undo_button() {}
void dataclass::add() {}
void dataclass::kill_the_rest() {}
