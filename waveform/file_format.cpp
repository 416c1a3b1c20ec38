#include "waveform/dataclass.h"

// Not built yet: WFM files.
void dataclass::load(const char*) {}
void dataclass::save() {}
