// The mouse driver's cursor visibility counter, apart from its input so that drawing code,
// which hides the cursor while it draws, needs no host.
#include "platform/mouse_driver.h"

namespace {
int visibility = -1;  // the cursor shows only at 0
}  // namespace

void mouse_driver_show() {
    if (visibility < 0) ++visibility;
}

void mouse_driver_hide() { --visibility; }

bool mouse_driver_cursor_visible() { return visibility == 0; }

void mouse_driver_reset_cursor() { visibility = -1; }
