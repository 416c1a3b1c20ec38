/*
 * Stores a button's settings, paints its face and label, and hands out its state. The label and
 * help are kept as pointers, so the strings must outlive the button. draw() relies on the newline
 * count taken in setup(), and read() on the flag that click() sets.
 */
#include "toolkit/button.h"

#include "platform/graphics.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"

void button::setup(int newx, int newy, int newl, int newh, int newmomentary, int newinactive, int newtopleft,
                   int newface, int newbottomright, const char* thetext, const char* thehelp) {
    x = newx;
    y = newy;
    l = newl;
    h = newh;
    momentary = newmomentary;
    inactive = newinactive;
    topleft = newtopleft;
    face = newface;
    bottomright = newbottomright;
    text = thetext;
    help = thehelp;
    numlines = 0;
    for (const char* c = thetext; *c; ++c)
        if (*c == '\n') ++numlines;
}

void button::draw() {
    hidden_cursor hidden;
    const int offset = indented == 1 ? 5 : 2;
    bevelled_face(x, y, l, h, face, topleft, bottomright);

    // With indented 0 the product is colour 0, with 1 it is WHITE.
    setcolor(inactive ? DARKGRAY : indented * WHITE);
    int textx = x + offset;
    // Each newline lifts the first row by 6: with h 40 and one newline, the rows start at y + 11
    // and y + 21.
    int texty = y + h / 2 - 6 * numlines - 3;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            textx = x + offset;
            texty += 10;
        } else if (*c == ' ') {
            textx += 4;
        } else {
            const char glyph[2] = {*c, '\0'};
            outtextxy(textx, texty, glyph);
            textx += 8;
        }
    }
}

int button::read() {
    if (!momentary) return indented;
    const int was = clicked;
    // Reading uses up the press, so a second read gives 0 until the next click.
    clicked = 0;
    return was;
}
