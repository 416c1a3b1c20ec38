#pragma once
// The window host: the 640 x 480 frame in a resizable SDL window titled "Pulsora", scaled by
// whole factors with its aspect kept, the system pointer as the mouse cursor, the window's
// keyboard as the PC keyboard and the terminal for the text console. It does not support a
// custom cursor image, mouse sensitivity settings or more than one window.
