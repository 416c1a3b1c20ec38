/*
 * Drives the program through the headless host and checks what it leaves on the screen.
 * past_intro() and press_command() build the input script that run_pulsora() plays. The text and
 * colour checks then read the current frame through pixel(), while the golden check compares the
 * frame as one indexed image. The two directory classes give a run a place of its own for files
 * and undo that when they go out of scope.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/font8x8.h"
#include "platform/png/png_file.h"
#include "shell/command_panel.h"
#include "shell/pulsora.h"

namespace fs = std::filesystem;

temporary_directory::temporary_directory() {
    // mkdtemp() replaces the six X in place, so it needs a writable string, which afterwards holds
    // the real name.
    std::string pattern = (fs::temp_directory_path() / "pulsora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    dir = pattern;
}

temporary_directory::~temporary_directory() {
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the process.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

scratch_directory::scratch_directory() : previous(fs::current_path()) { fs::current_path(dir.path()); }

// This body runs before the member `dir` is destroyed, so the process has already left the
// directory when it is removed.
scratch_directory::~scratch_directory() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
}

headless::run_result run_pulsora(const std::vector<std::string>& args, const headless::script& input,
                                 const headless::run_options& options) {
    return headless::run(pulsora_main, args, input, options);
}

headless::script past_intro() {
    headless::script s;
    s.click(320, 200);
    return s;
}

headless::script& press_command(headless::script& s, int index) {
    const button_face f = command_face(index);
    return s.click(f.x + f.l / 2, f.y + f.h / 2);
}

// Rows come first in the frame. Nothing is checked here, so callers must keep x and y on the
// screen.
int pixel(int x, int y) { return graphics_frame()[y][x]; }

bool shows_text(int x, int y, const std::string& text, int colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto* glyph = font8x8[static_cast<unsigned char>(text[i])];
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                // Cells are 8 pixels wide: with x = 10, bit 3 of the second character lies at 10 +
                // 8 + 3 = 21.
                const int px = x + 8 * static_cast<int>(i) + b, py = y + r;
                if (!(glyph[r] & (0x80 >> b)) || px < 0 || px >= screen_width || py < 0 || py >= screen_height)
                    continue;
                if (pixel(px, py) != colour) return false;
            }
    }
    return true;
}

bool reads_text(int x, int y, const std::string& text, int colour) {
    // The extra round with `<=` checks a blank cell after the text, so "12" does not pass where
    // the screen reads "123".
    for (size_t i = 0; i <= text.size(); ++i) {
        const auto* glyph = font8x8[i < text.size() ? static_cast<unsigned char>(text[i]) : ' '];
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                const int px = x + 8 * static_cast<int>(i) + b, py = y + r;
                if (px < 0 || px >= screen_width || py < 0 || py >= screen_height) continue;
                const bool set = glyph[r] & (0x80 >> b);
                if ((pixel(px, py) == colour) != set) return false;
            }
    }
    return true;
}

// Does not clip: the whole rectangle must lie on the screen. Swapped corners count nothing.
int count_colour(int left, int top, int right, int bottom, int colour) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += pixel(x, y) == colour;
    return n;
}

void expect_frame_matches_golden(const std::string& name) {
    const std::string golden = std::string(PULSORA_GOLDEN_DIR) + "/" + name + ".png";
    const std::string actual = std::string(PULSORA_ACTUAL_DIR) + "/" + name + "-actual.png";
    const indexed_image now = current_frame_image();
    indexed_image expected;
    std::string error;
    if (!read_png(golden, expected, error)) {
        write_png(actual, now);
        ADD_FAILURE() << "no golden image: " << error << "; the frame is in " << actual;
        return;
    }
    // Must come before the pixel loop, which uses one index for both images.
    if (expected.width != now.width || expected.height != now.height) {
        write_png(actual, now);
        ADD_FAILURE() << golden << " is " << expected.width << "x" << expected.height << ", the frame "
                      << now.width << "x" << now.height << "; the frame is in " << actual;
        return;
    }
    for (size_t i = 0; i < now.pixels.size(); ++i)
        if (now.pixels[i] != expected.pixels[i]) {
            write_png(actual, now);
            // Turns the index back into a position: in a frame 640 wide, index 1290 is x = 10, y =
            // 2.
            const int x = static_cast<int>(i % static_cast<size_t>(now.width));
            const int y = static_cast<int>(i / static_cast<size_t>(now.width));
            ADD_FAILURE() << "frame differs from " << golden << " first at (" << x << ", " << y << "): colour "
                          << int{now.pixels[i]} << ", golden " << int{expected.pixels[i]} << "; the frame is in "
                          << actual;
            return;
        }
    // Removes the picture an earlier failure left, so that it is not taken for the result of this
    // run.
    fs::remove(actual);
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<unsigned char> read_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file_bytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
