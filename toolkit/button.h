#pragma once
// The one control of the interface: a bevelled, labelled face with a help text, momentary
// (springs back, reports each press once) or toggle (stays in or out), possibly inactive.

class button {
public:
    const char* text;
    const char* help;
    int x, y, l, h;
    int clicked = 0;
    int indented = 0;
    int momentary;
    int inactive;
    int topleft, face, bottomright;
    int numlines;

    button() = default;
    void setup(int newx, int newy, int newl, int newh, int newmomentary, int newinactive, int newtopleft,
               int newface, int newbottomright, const char* thetext, const char* thehelp);
    void draw();
    void click();
    // 0: pointer not over the face; 93: pressed and released; 107: hovering, help on show.
    int mouseover();
    int read();

    // Forgets which help text is on the help line, as at program start.
    static void forget_help();
};
