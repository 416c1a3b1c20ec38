#include "platform/mouse_driver.h"

#include <algorithm>
#include <deque>

#include "platform/close_request.h"
#include "platform/graphics.h"
#include "platform/host.h"

namespace {

int pointer_x = 0, pointer_y = 0;
int motion_x = 0, motion_y = 0;
int buttons_now = 0;        // the state after every input so far
std::deque<int> unread;     // button states not yet reported by a read, oldest first
int buttons_reported = 0;
int visibility = -1;        // the cursor shows only at 0

}  // namespace

int mouse_driver_reset(int* button_count) {
    visibility = -1;
    if (button_count) *button_count = 2;
    return 0xFFFF;
}

void mouse_driver_show() {
    if (visibility < 0) ++visibility;
}

void mouse_driver_hide() { --visibility; }

void mouse_driver_read(int* x, int* y, int* buttons) {
    close_if_signalled();
    host_pump(poll_kind::mouse);
    if (!unread.empty()) {
        buttons_reported = unread.front();
        unread.pop_front();
    }
    *x = pointer_x;
    *y = pointer_y;
    *buttons = buttons_reported;
}

void mouse_driver_motion(int* dx, int* dy) {
    *dx = motion_x;
    *dy = motion_y;
    motion_x = motion_y = 0;
}

void mouse_driver_sensitivity(int, int, int) {}

bool mouse_driver_cursor_visible() { return visibility == 0; }

void mouse_driver_input_move(int x, int y) {
    x = std::clamp(x, 0, screen_width - 1);
    y = std::clamp(y, 0, screen_height - 1);
    motion_x += x - pointer_x;
    motion_y += y - pointer_y;
    pointer_x = x;
    pointer_y = y;
}

void mouse_driver_input_buttons(int buttons) {
    if (buttons == buttons_now) return;
    buttons_now = buttons;
    unread.push_back(buttons);
}

bool mouse_driver_changes_waiting() { return !unread.empty(); }

void mouse_driver_power_on() {
    pointer_x = pointer_y = motion_x = motion_y = 0;
    buttons_now = buttons_reported = 0;
    unread.clear();
    visibility = -1;
}
