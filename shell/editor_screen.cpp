/*
 * Sets up and draws the buttons, then draws the data.
 */
#include "shell/editor_screen.h"

#include "shell/command_panel.h"
#include "waveform/dataclass.h"

void paint_editor_screen(dataclass& data, button* buttons) {
    init_buttons(buttons);
    data.draw();
}
