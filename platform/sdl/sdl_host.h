#pragma once
// The window host: the 640 x 480 frame in a resizable SDL window titled "NAME.WFM — Pulsora",
// opened at the largest whole scale that fits the display and letterboxed at a whole scale
// when resized. By default the frame goes through the window's own surface, without GL;
// PULSORA_RENDERER=gpu, or any SDL_RENDER_DRIVER, shows it through an SDL renderer instead.
// At rest the host sleeps until an event arrives. The system pointer stands in for the mouse
// cursor, the window's keyboard for the PC keyboard (see sdl_events.h) and the terminal for the
// text console. Closing the window, SIGTERM, SIGHUP and SIGINT (which SDL turns into a close
// event, see signal_relay.h) end the program like Quit. It does not support a custom cursor
// image, mouse sensitivity or more than one window; a window destroyed by another program,
// rather than closed, ends the program without the undo file.
