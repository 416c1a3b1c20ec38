#include "waveform/dataclass.h"

// Not built yet: free-hand editing and marker drags.
void dataclass::move_horiz_markers() {}
void dataclass::move_vert_markers() {}
void dataclass::draw_line(int, int, int, int) {}
void dataclass::lineto() {}
void dataclass::mousedit(int, int) {}
void dataclass::mousecheck() {}
