#pragma once
#include "toolkit/button.h"

constexpr int command_count = 30;

// The command buttons by their panel index, which is also their place: column index % 10,
// row index / 10.
namespace command {
enum index {
    // top row
    change_header, change_clock, line, add_noise, sine, remove_dc, shift_down, shift_up, flip_x, flip_y,
    // middle row
    clear_range, line_mode, zero_cross, mirror_markers, snap_to_marker, delete_unselected, cut, copy, paste,
    paste_and_add,
    // bottom row
    undo_action, save_wave, load_wave, zoom_in, zoom_out, scroll_left_lots, scroll_left_bit, scroll_right_bit,
    scroll_right_lots, quit
};
}  // namespace command
static_assert(command::quit + 1 == command_count);

// The face of a command button: from (x, y) to (x + l, y + h), both included.
struct button_face {
    int x, y, l, h;
};
constexpr button_face command_face(int index) { return {3 + 64 * (index % 10), 377 + 31 * (index / 10), 56, 23}; }

// Sets up and draws the 30 command buttons.
void init_buttons(button* buttonarray);
// One scan of the first `numtocheck` buttons: help line and presses; the pressed index or -1.
int buttons_check(button* buttonarray, int numtocheck);
