#pragma once
// Where the waveform window stands on the screen: columns 0 to 624 and rows 0 to 255, the
// row of a sample being its value.
constexpr int window_columns = 625;  // also the first column right of the window
constexpr int window_bottom_row = 255;
