/*
 * Paints a title box and a prompt on a cleared screen, then waits out a press and its release.
 */
#include "shell/intro.h"

#include "platform/graphics.h"
#include "toolkit/screen_services.h"

void intro() {
    cleardevice();
    box(100, 100, 440, 200);
    setcolor(BLACK);
    outtextxy(272, 120, "Pulsora v2.1");
    setcolor(MAGENTA);
    outtextxy(188, 280, "Press mouse button to continue...");
    mouse_wait();
    mouse_wait_up();
}
