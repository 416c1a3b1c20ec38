#pragma once
// The graphics kernel: a 640 x 480 screen of 16 colours held as one colour number per pixel.
// Every call clips at the screen edges, for any int coordinate.
#include <cstdint>

#include "platform/changed_region.h"

enum colors {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};
enum fill_patterns { EMPTY_FILL, SOLID_FILL };
enum line_styles { SOLID_LINE };
enum line_widths { NORM_WIDTH = 1 };
enum graphics_drivers { DETECT = 0 };
enum graphics_errors { grOk = 0, grNotDetected = -2 };

constexpr int screen_width = 640;
constexpr int screen_height = 480;

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult();
const char* grapherrormsg(int errorcode);
void closegraph();
void cleardevice();
void setcolor(int color);
void setfillstyle(int pattern, int color);
void setlinestyle(int linestyle, unsigned pattern, int thickness);
void bar(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void outtextxy(int x, int y, const char* text);

// Drawing on the frame in memory, with no host behind it: initgraph starts it once its host
// is open, closegraph stops it; an offscreen frame needs nothing else. It starts black.
void start_frame_drawing();
void stop_frame_drawing();

// What the hosts and tests see of the screen.
using frame = std::uint8_t[screen_height][screen_width];
const frame& graphics_frame();
bool graphics_active();
// What was drawn since the last call: the hosts show only that, and nothing when it is empty.
changed_region graphics_take_changed();
