#include "waveform/dataclass.h"

// Not built yet: zoom and scroll.
void dataclass::zoomin() {}
void dataclass::zoomout() {}
void dataclass::scroll_left(int) {}
void dataclass::scroll_right(int) {}
