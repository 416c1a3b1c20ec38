#pragma once
// The window host: the 640 x 480 frame in a resizable SDL window titled "Pulsora", opened at the
// largest whole scale that fits the display and letterboxed with its aspect kept when resized.
// The system pointer stands in for the mouse cursor, the window's keyboard for the PC keyboard
// (ASCII characters, Backspace, Enter, Tab, ESC, the cursor block and F1-F10) and the terminal
// for the text console. Closing the window ends the program like Quit. It does not support a
// custom cursor image, mouse sensitivity, characters outside ASCII, the keypad's cursor keys
// with Num Lock off or more than one window; a window destroyed by another program, rather than
// closed, ends the program without the undo file.
