#pragma once
// The one control of the interface: a bevelled, labelled face with a help text, momentary
// (springs back, reports each press once) or toggle (stays in or out), possibly inactive.

class button {
public:
    const char* text = nullptr;
    const char* help = nullptr;
    int x = 0, y = 0, l = 0, h = 0;
    int clicked = 0;
    int indented = 0;
    int momentary = 0;
    int inactive = 0;
    int topleft = 0, face = 0, bottomright = 0;
    int numlines = 0;

    button() = default;
    void setup(int newx, int newy, int newl, int newh, int newmomentary, int newinactive, int newtopleft,
               int newface, int newbottomright, const char* thetext, const char* thehelp);
    void draw();
    void click();
    // 0: pointer not over the face; 93: pressed and released; 107: hovering, help on show.
    int mouseover();
    int read();
};
