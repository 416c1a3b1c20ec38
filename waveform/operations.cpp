#include "waveform/dataclass.h"

// Not built yet: the waveform operations.
void dataclass::clear_button() {}
void dataclass::line_button() {}
void dataclass::flip_x() {}
void dataclass::flip_y() {}
void dataclass::sine() {}
void dataclass::shiftup() {}
void dataclass::shiftdown() {}
void dataclass::zero_cross() {}
void dataclass::noise() {}
void dataclass::remove_dc() {}
