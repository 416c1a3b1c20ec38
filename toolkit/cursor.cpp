// Showing and hiding the cursor, the driver's commands 1 and 2, kept apart from its polls so
// that drawing needs no host.
#include "toolkit/mymouse.h"

#include "platform/mouse_driver.h"

void show_cursor() { mouse_driver_show(); }
void hide_cursor() { mouse_driver_hide(); }
