#pragma once
// The raised panel and the mouse waits shared by the screens, and the help line's state.

// 1 while the help line is plain yellow with no help text on it.
extern int blanked;
// The button help text (by address) last written on the help line, shared by all buttons;
// null at start and once a report has covered it, so that the next hover writes help again.
extern const char* help_on_line;

// A face from (x, y) to (x + l, y + h) with a three-pixel bevel around it: `dark` below and to
// the right, then `light` above and to the left, which also takes the two mixed corners.
void bevelled_face(int x, int y, int l, int h, int face, int light, int dark);
// A CYAN face with a raised LIGHTCYAN and BLUE bevel.
void box(int x, int y, int l, int h);
// Writes `text` in BLACK on a freshly cleared YELLOW help line. The caller sets `blanked`.
void show_on_help_line(const char* text);
// Writes a report the user must see; it stands, whatever the pointer is over, until the
// pointer first moves.
void report_on_help_line(const char* text);
// Ends a standing report if the pointer is no longer where it was when the report was written;
// each scan of the buttons calls it first, against the latest poll.
void update_help_line_report();
// True while a report stands.
bool help_line_report_stands();
// The help line's state at program start: not yet painted, no help text known, no report.
void reset_help_line();
// Poll until some mouse button is down / until all are up; at least one poll each.
void mouse_wait();
void mouse_wait_up();
