#pragma once
// What the tests share: a scratch directory per test, whole program runs through the
// headless host, screen reading and golden images.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "shell/command_panel.h"

// A fresh temporary directory for its lifetime, removed with everything in it.
class temporary_directory {
public:
    temporary_directory();
    ~temporary_directory();
    temporary_directory(const temporary_directory&) = delete;
    temporary_directory& operator=(const temporary_directory&) = delete;
    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir;
};

// Makes a fresh temporary directory the current one for its lifetime.
class scratch_directory {
public:
    scratch_directory();
    ~scratch_directory();
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;
    const std::filesystem::path& path() const { return dir.path(); }

private:
    std::filesystem::path previous;
    temporary_directory dir;
};

// A whole run of the program with the given arguments (program name first) and input.
headless::run_result run_pulsora(const std::vector<std::string>& args, const headless::script& input,
                                 const headless::run_options& options = {});
// A script that passes the intro screen with one click in an empty spot of the screen.
headless::script past_intro();
// Presses and releases command button `index` (a command::index) of the panel, at its middle.
headless::script& press_command(headless::script& s, int index);

int pixel(int x, int y);
// True if `text` stands at (x, y) in `colour`: every set pixel of its glyphs has that colour.
// A block filled with the colour passes too; readouts are checked with reads_text.
bool shows_text(int x, int y, const std::string& text, int colour);
// True if exactly `text` stands at (x, y) in `colour`: its glyphs' pixels, no others of the
// colour in its cells, and none in the cell after it. Cells off the screen are not checked.
bool reads_text(int x, int y, const std::string& text, int colour);
// Counts the pixels of `colour` in the rectangle, corners included.
int count_colour(int left, int top, int right, int bottom, int colour);

// Compares the current frame with tests/golden/<name>.png colour by colour. Any difference
// (or a missing golden image) fails the test and writes <name>-actual.png into the build
// directory.
void expect_frame_matches_golden(const std::string& name);

std::vector<unsigned char> read_file_bytes(const std::filesystem::path& path);
void write_file_bytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
