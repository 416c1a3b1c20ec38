/*
 * Holds the captions and help texts of the command buttons and builds the panel from them. Both
 * tables are read by command index, so their order has to follow the enum in the header.
 * init_buttons picks the undo help, then sets up and draws each button in turn.
 */
#include "shell/command_panel.h"

#include "platform/graphics.h"
#include "waveform/undo_store.h"

namespace {

// Entry 11, for example, is the caption of command::line_mode. A missing entry would still
// compile, shifting the later captions and leaving a null at the end.
const char* const button_name[command_count] = {
    "Change\nheader", "Change\nclock", "Line", "Add\nNoise", "Sine", "Remove\nDC", "Shift\nwave dn",
    "Shift\nwave up", "Flip X", "Flip Y",
    "Clear\nrange", "Line\nmode", "Move to\n0 cross", "Mirror\nH.mkrs", "Snap to\nmarker", "Delete\nunselct",
    "Cut", "Copy", "Paste", "Paste\nand add",
    "Undo\naction", "Save\nwave", "Load\nwave", "Zoom\nin", "Zoom\nout", " Scroll\n<---", " Scroll\n<-",
    " Scroll\n          ->", " Scroll\n      --->", "Quit",
};

const char* const undo_enabled_help =
    "Undo last button action (Noise, remove DC, clear, sine, line and del unsel.)";
const char* const undo_disabled_help = "Undo disabled, run PULSORA with /u switch to enable this function.";

// The pointers are not const, because init_buttons writes the undo entry.
const char* button_help[command_count] = {
    "Change waveform description information",
    "Change base clock rate",
    "Draws line from vert/horiz marker 1 to vert/horiz marker 2",
    "Adds random noise to selected area (amplitude = 0 to upper horizontal marker)",
    "Sets selected area to sine wave (amplitude = zero to upper horizontal marker)",
    "Averages the selected waveform and centres it around zero",
    "Shifts the selected part of the waveform down one",
    "Shifts the selected part of the waveform up one",
    "Flips selected part of waveform horizontally",
    "Flips selected part of waveform vertically",
    "Sets the selected range to zero",
    "Draws between mouseclicks in selected area. (Only affects data on zero line.)",
    "Advances marker 2 to the next zero crossing point in the waveform",
    "Mirror horizontal markers around zero on/off",
    "Snap mouse editing to horizontal marker on/off",
    "Moves selected area to start, and clears the rest of the waveform",
    "Cuts selected area to cut/copy buffer",
    "Copies selected area to cut/copy buffer",
    "Pastes (inserts) cut/copy buffer from vertical marker 1",
    "Adds the cut/copy buffer repeatedly to the selected part of the waveform.",
    nullptr,  // chosen at set-up
    "Saves this waveform to disk (from waveform start to the END marker)",
    "Loads in a waveform file from disk",
    "Zooms in on waveform (x 2)",
    "Zooms out of waveform (x 2)",
    "Scroll window left lots",
    "Scroll window left a bit",
    "Scroll window right a bit",
    "Scroll window right lots",
    "Exit Pulsora and return to good old DOS...",
};

// Only Line mode, Mirror H.mkrs and Snap to marker stay pushed in.
bool is_toggle(int index) {
    return index == command::line_mode || index == command::mirror_markers || index == command::snap_to_marker;
}

}  // namespace

// undo_mode must have its final value before this runs, since both the help text and the inactive
// state of Undo are taken from it here. The array must hold command_count buttons.
void init_buttons(button* buttonarray) {
    button_help[command::undo_action] = undo_mode ? undo_enabled_help : undo_disabled_help;
    for (int i = 0; i < command_count; ++i) {
        const int inactive = i == command::undo_action && !undo_mode ? 1 : 0;
        // Index 25 is column 5, row 2: x = 3 + 64 * 5 = 323 and y = 377 + 31 * 2 = 439. The bottom
        // row thus ends at 462, above the help line at 468.
        const button_face f = command_face(i);
        buttonarray[i].setup(f.x, f.y, f.l, f.h, is_toggle(i) ? 0 : 1, inactive, WHITE, LIGHTGRAY, DARKGRAY,
                             button_name[i], button_help[i]);
        buttonarray[i].draw();
    }
}
