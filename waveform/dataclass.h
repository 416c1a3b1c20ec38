#pragma once
// The waveform being edited, its view and its settings. A sample byte is the screen row at
// which it is drawn: 0 at the top, 255 at the bottom, 127 the zero line.
//
// The record and its operations on data are defined here in waveform/, which knows no screen.
// The members that paint, follow the mouse or ask the user (Display, Mouse editing, save) are
// defined by the editor in shell/. An operation that can fail returns what went wrong, in the
// words the help line shows, and an empty text when nothing did; the editor shows it.
#include <cstdint>
#include <string>

#include "waveform/clock_ranges.h"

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
    // The clock range three ways (see clock_ranges.h): clock_speed is the code a WFM file
    // stores, the one that counts; clockspeed its sample rate and speed the label the readout
    // shows, both brought up to date from it by update_clock_readout.
    std::int16_t clock_speed = clock_ranges[0].code;
    float clockspeed = static_cast<float>(clock_ranges[0].rate);
    std::int16_t reserved = 1;
    char speed[30] = {};                // the range's name until the first readout

    dataclass();

    int x_2_screenx(int x) const;
    int screenx_2_x(int x) const;
    void clear(int first, int last);  // samples first to last, both included, to the zero line

    // Display (shell/waveform_display.cpp)
    void draw_wave();
    void draw();

    // Mouse editing and markers (shell/waveform_editing.cpp), but for lineto, Line mode's
    // joins, which only changes samples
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
    std::string cut();
    std::string copy();
    void paste();
    std::string undo();
    void undo_button();
    void add();
    std::string kill_the_rest();

    // Waveform operations
    std::string clear_button();
    std::string line_button();
    std::string flip_x();
    void flip_y();
    std::string sine();
    void shiftup();
    void shiftdown();
    void zero_cross();
    std::string noise();
    std::string remove_dc();

    // File format: load returns why the file was not taken, save (shell/waveform_files.cpp)
    // asks for the name and shows why the file could not be written.
    std::string load(const char* filename);
    void save();
};
