/*
 * Turns numbered mouse commands into driver calls and holds the polled state in three globals.
 * poll_mouse() refreshes them, so a loop waiting on them must poll on each pass.
 */
#include "toolkit/mymouse.h"

#include "platform/mouse_driver.h"

int mouse_x = 0, mouse_y = 0, mouse_button = 0;

int mouse_control(int command, int* x, int* y, int* buttons) {
    switch (command) {
    case 0: return mouse_driver_reset(buttons);
    case 1: mouse_driver_show(); return 1;
    case 2: mouse_driver_hide(); return 1;
    case 3: mouse_driver_read(x, y, buttons); return 1;
    case 11: mouse_driver_motion(x, y); return 1;
    // Here the three pointers carry input, so none may be null.
    case 26: mouse_driver_sensitivity(*x, *y, *buttons); return 1;
    default: return command;
    }
}

void poll_mouse() { mouse_control(3, &mouse_x, &mouse_y, &mouse_button); }
