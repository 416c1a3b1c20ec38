/*
 * Keeps the help line's state and waits on the mouse buttons. A report remembers the pointer
 * position of the last poll, and hovering leaves the line alone until a later poll differs.
 */
#include "toolkit/screen_services.h"

#include "toolkit/mymouse.h"

int blanked = 0;
const char* help_on_line = nullptr;

namespace {
bool report_standing = false;
int report_x = 0, report_y = 0;
}

void report_on_help_line(const char* text) {
    show_on_help_line(text);
    blanked = 0;
    help_on_line = nullptr;
    report_standing = true;
    report_x = mouse_x;
    report_y = mouse_y;
}

void update_help_line_report() {
    // A dropped report stays dropped, even if the pointer comes back to the same spot.
    if (mouse_x != report_x || mouse_y != report_y) report_standing = false;
}

bool help_line_report_stands() { return report_standing; }

void reset_help_line() {
    blanked = 0;
    help_on_line = nullptr;
    report_standing = false;
}

void mouse_wait() {
    // Polling first keeps a stale button state from ending the wait at once.
    do poll_mouse();
    while (mouse_button == 0);
}

void mouse_wait_up() {
    do poll_mouse();
    while (mouse_button != 0);
}
