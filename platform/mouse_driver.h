#pragma once
// The mouse driver: pointer position in screen pixels, button bits (bit 0 left, 1 right,
// 2 middle) and the cursor's visibility counter. Hosts feed it input; the program reads it.

// The driver's functions, as the program calls them.
int mouse_driver_reset(int* button_count);   // returns 0xFFFF: a driver is installed
void mouse_driver_show();
void mouse_driver_hide();
void mouse_driver_read(int* x, int* y, int* buttons);
void mouse_driver_motion(int* dx, int* dy);
void mouse_driver_sensitivity(int horizontal, int vertical, int threshold);
bool mouse_driver_cursor_visible();
// The cursor hidden once, as a reset and power-on leave it.
void mouse_driver_reset_cursor();

// Input from the host. Changes queue up and each read takes the oldest: a press and its
// release arriving between two reads are still seen by two reads, each where it happened,
// and the points of a stroke that arrives at once are read one by one.
void mouse_driver_input_move(int x, int y);
void mouse_driver_input_buttons(int buttons);
// True while the next read has something the program has not seen: changes wait, or the last
// read took a change and the state it left has yet to be read once as it rests. The host must
// not sleep then.
bool mouse_driver_read_pending();
// Back to the state at program load: pointer at 0, 0, no buttons, cursor hidden.
void mouse_driver_power_on();
