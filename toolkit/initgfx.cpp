/*
 * Starts graphics mode and returns only if that worked, so the caller can draw without checking
 * for an error.
 */
#include "toolkit/initgfx.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"

void init_graphics() {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    const int error_number = graphresult();
    if (error_number == grOk) return;
    std::printf("\n\n\nGraphics error!\n\nError number:  ");
    std::printf("%d, %s", error_number, grapherrormsg(error_number));
    std::printf("\n\nPress any key to return to system.");
    // The prompt has no final newline and could otherwise stay buffered while getch() waits.
    std::fflush(stdout);
    getch();
    host_exit(1);
}
