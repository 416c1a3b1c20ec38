#include "platform/mouse_driver.h"

#include <algorithm>
#include <deque>

#include "platform/close_request.h"
#include "platform/graphics.h"
#include "platform/host.h"

namespace {

// One state of the pointer, as a read reports it.
struct pointer_state {
    int x = 0, y = 0, buttons = 0;
};

pointer_state now;                  // the state after every input so far
std::deque<pointer_state> unread;   // states not yet reported by a read, oldest first
pointer_state reported;
// The last read took a change. A program reacts to a change by polling again and expects the
// state it now rests in: a stroke that begins with a press reads the pointer at the press
// point, and the main screen's first scan after a click finds the pointer over no button.
// The hosts sleep on a poll until input arrives, so without this that poll would wait for the
// next change and the program would never see the state it rests in. One read of the resting
// state after each change is enough, since an unchanged state gives every loop the same pass,
// and it costs one extra pass per change: nothing while the user does nothing.
bool last_read_changed = false;
int motion_x = 0, motion_y = 0;

// Enough for a long stroke that arrives while the program is busy; past it, further moves
// only update the newest state, so a stroke keeps its ends and its button changes.
constexpr std::size_t unread_limit = 1024;

// Every change of position or buttons is read in its turn, so that a press is seen where it
// happened and a stroke that arrives in one batch keeps its points.
void record(const pointer_state& state, bool buttons_changed) {
    if (!buttons_changed && unread.size() >= unread_limit && unread.back().buttons == state.buttons)
        unread.back() = state;
    else
        unread.push_back(state);
    now = state;
}

}  // namespace

int mouse_driver_reset(int* button_count) {
    mouse_driver_reset_cursor();
    if (button_count) *button_count = 2;
    return 0xFFFF;
}

void mouse_driver_read(int* x, int* y, int* buttons) {
    close_if_signalled();
    host_pump(poll_kind::mouse);
    last_read_changed = !unread.empty();
    if (last_read_changed) {
        reported = unread.front();
        unread.pop_front();
    }
    *x = reported.x;
    *y = reported.y;
    *buttons = reported.buttons;
}

void mouse_driver_motion(int* dx, int* dy) {
    *dx = motion_x;
    *dy = motion_y;
    motion_x = motion_y = 0;
}

void mouse_driver_sensitivity(int, int, int) {}

void mouse_driver_input_move(int x, int y) {
    x = std::clamp(x, 0, screen_width - 1);
    y = std::clamp(y, 0, screen_height - 1);
    if (x == now.x && y == now.y) return;
    motion_x += x - now.x;
    motion_y += y - now.y;
    record({x, y, now.buttons}, false);
}

void mouse_driver_input_buttons(int buttons) {
    if (buttons == now.buttons) return;
    record({now.x, now.y, buttons}, true);
}

bool mouse_driver_read_pending() { return !unread.empty() || last_read_changed; }

void mouse_driver_power_on() {
    now = reported = {};
    motion_x = motion_y = 0;
    unread.clear();
    last_read_changed = false;
    mouse_driver_reset_cursor();
}
