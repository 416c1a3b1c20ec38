#pragma once
// Where the markers go when the user grabs and drops them, and where a stroke snaps to them:
// the rules of the mouse's marker work, on the record alone. The editor follows the pointer.

class dataclass;

// True for a sample index outside the store, as the pointer gives one right of the last
// sample at the widest zoom.
bool past_the_data(int sample);

// The row a stroke stores while Snap to marker is on: that of a horizontal marker within
// reach, the upper one first, else `row` itself.
int snapped_row(const dataclass& d, int row);

// The horizontal marker a press on `row` grabs: hmark[1] when both are within reach, -1 for
// none.
int horizontal_marker_at(const dataclass& d, int row);
// The vertical marker a press on screen column `column` grabs: of those within reach the
// lowest index, Marker 1 before Marker 2 before END; -1 for none.
int vertical_marker_at(const dataclass& d, int column);

// Puts horizontal marker `marker` on `row`, the other one mirrored about the zero line while
// h_symmetry is set, and the upper one first again.
void drop_horizontal_marker(dataclass& d, int marker, int row);
// Puts vertical marker `marker` at the sample of screen column `column`, or at the last
// sample for a column past the data; Markers 1 and 2 keep their order, END stands anywhere.
void drop_vertical_marker(dataclass& d, int marker, int column);
