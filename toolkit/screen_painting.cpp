// The panels and the help line as painted, which read no mouse.
#include "toolkit/screen_services.h"

#include "platform/graphics.h"
#include "toolkit/mymouse.h"

void bevelled_face(int x, int y, int l, int h, int face, int light, int dark) {
    setfillstyle(SOLID_FILL, face);
    bar(x, y, x + l, y + h);
    setcolor(dark);
    // Each line lies k pixels outside the face and is longer by k at both ends, which slants the
    // corners. With x 100 and l 50 the bevel reaches from 97 to 153.
    for (int k = 1; k <= 3; ++k) line(x - k, y + h + k, x + l + k, y + h + k);
    for (int k = 1; k <= 3; ++k) line(x + l + k, y - k, x + l + k, y + h + k);
    setcolor(light);
    for (int k = 1; k <= 3; ++k) line(x - k, y - k, x + l + k, y - k);
    for (int k = 1; k <= 3; ++k) line(x - k, y - k, x - k, y + h + k);
}

void box(int x, int y, int l, int h) {
    // bevelled_face() leaves the cursor alone, so its callers hide it while they paint.
    hidden_cursor hidden;
    bevelled_face(x, y, l, h, CYAN, LIGHTCYAN, BLUE);
}

void show_on_help_line(const char* text) {
    hidden_cursor hidden;
    setfillstyle(SOLID_FILL, YELLOW);
    bar(0, 468, 640, 480);
    setcolor(BLACK);
    outtextxy(10, 470, text);
}
