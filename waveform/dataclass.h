#pragma once
// The waveform being edited, its view and its settings. A sample byte is the screen row at
// which it is drawn: 0 at the top, 255 at the bottom, 127 the zero line.
#include <cstdint>

constexpr int last_sample = 32700;   // the highest sample index anywhere in the editor

class dataclass {
public:
    std::uint8_t data[32765] = {};
    float zoom = 1.0f;                  // samples per screen column, 1/64 to 64
    std::int16_t start = 0;             // sample at screen column 0
    std::int16_t hmark[2] = {64, 192};  // upper and lower horizontal marker rows
    std::int16_t vmark[3] = {100, 300, 500};  // Marker 1, Marker 2, END
    char file_name[13] = "DEFAULT.WFM";
    std::int16_t linemode = 0;
    std::int16_t h_symmetry = 0;
    std::int16_t snap = 0;
    char header[60] = "(No header)";
    std::int16_t clock_speed = 6;       // 6 High, 0 Medium, 2 Low
    float clockspeed = 2000000.0f;      // samples per second of clock_speed
    std::int16_t reserved = 1;
    char speed[30] = "High";

    dataclass();

    int x_2_screenx(int x) const;
    int screenx_2_x(int x) const;
    void clear(int first, int last);  // samples first to last, both included, to the zero line

    // Display
    void draw_wave();
    void draw();

    // Mouse editing and markers
    void move_horiz_markers();
    void move_vert_markers();
    void draw_line(int start_x, int start_y, int finish_x, int finish_y);
    void lineto();
    void mousedit(int data_x, int y);
    void mousecheck();

    // View navigation
    void zoomin();
    void zoomout();
    void scroll_left(int distance);
    void scroll_right(int distance);

    // Cut buffer and undo
    void cut();
    void copy();
    void paste();
    void undo();
    void undo_button();
    void add();
    void kill_the_rest();

    // Waveform operations
    void clear_button();
    void line_button();
    void flip_x();
    void flip_y();
    void sine();
    void shiftup();
    void shiftdown();
    void zero_cross();
    void noise();
    void remove_dc();

    // File format
    void load(const char* filename);
    void save();
};
