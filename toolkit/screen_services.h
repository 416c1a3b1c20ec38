#pragma once
// The raised panel and the mouse waits shared by the screens, and the help line's state.

// 1 while the help line is plain yellow with no help text on it.
extern int blanked;

// A face from (x, y) to (x + l, y + h) with a three-pixel bevel around it: `dark` below and to
// the right, then `light` above and to the left, which also takes the two mixed corners.
void bevelled_face(int x, int y, int l, int h, int face, int light, int dark);
// A CYAN face with a raised LIGHTCYAN and BLUE bevel.
void box(int x, int y, int l, int h);
// Writes `text` in BLACK on a freshly cleared YELLOW help line. The caller sets `blanked`.
void show_on_help_line(const char* text);
// Writes a report the user must see; it stands, whatever the pointer is over, until the
// pointer moves (onto another button or empty space, if it rests on a button).
void report_on_help_line(const char* text);
// True while a report stands: the pointer has not moved since it was written.
bool help_line_held();
// The help line's state at program start: not yet painted, no report.
void reset_help_line();
// Poll until some mouse button is down / until all are up; at least one poll each.
void mouse_wait();
void mouse_wait_up();
