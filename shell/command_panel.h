#pragma once
#include "toolkit/button.h"

constexpr int command_count = 30;

// Sets up and draws the 30 command buttons.
void init_buttons(button* buttonarray);
// One scan of the first `numtocheck` buttons: help line and presses; the pressed index or -1.
int buttons_check(button* buttonarray, int numtocheck);
