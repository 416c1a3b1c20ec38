// pulsora-wfm render: the plot, and the editor's own screen.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics.h"
#include "platform/png/png_file.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/wfm_codec.h"

namespace {

// A failed read is recorded but does not stop the test; the caller then gets whatever image holds.
indexed_image png_here(const std::string& name) {
    indexed_image image;
    std::string error;
    EXPECT_TRUE(read_png(name, image, error)) << error;
    return image;
}

// Pixels lie row by row, one palette index each; x and y must be inside the image.
int colour_at(const indexed_image& image, int x, int y) { return image.pixels[std::size_t(y) * image.width + x]; }

}  // namespace

TEST(tool_render, the_screen_is_the_editors_frame_after_load_wave) {
    scratch_directory dir;
    // 1500 samples at 700 to a period are two periods and 100 samples more, so the loop does not
    // close smoothly. The bytes run from 27 to 227 around 127, which is level 0.
    std::vector<std::uint8_t> rows(1500);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<std::uint8_t>(127 - std::lround(100 * std::sin(2 * std::numbers::pi * double(i) / 700)));
    write_file_bytes("SINE.WFM", encode_wfm({"A sine and a bit", rows, 0, 1}));

    indexed_image editor;
    auto s = past_intro();
    press_command(s, 22);  // Load wave
    wait_for_file_requester(s);
    s.click(246, 176).move(10, 300);  // Load, then the pointer off the requester
    // editor is captured by reference and filled when the script reaches this step, so it must
    // outlive the run.
    s.call([&editor] { editor = current_frame_image(); });
    run_program_then_close(s);

    const tool_run run = run_tool({"render", "--screen", "SINE.WFM", "-o", "screen.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    const indexed_image tool = png_here("screen.png");
    EXPECT_EQ(tool.width, screen_width);
    EXPECT_EQ(tool.height, screen_height);
    EXPECT_TRUE(tool.pixels == editor.pixels) << "the tool's screen differs from the editor's frame";
}

TEST(tool_render, plots_the_loops_with_their_joins) {
    scratch_directory dir;
    std::vector<std::uint8_t> square(100, 27);          // level 100 for the first half
    std::fill(square.begin() + 50, square.end(), 227);  // then -100
    write_file_bytes("square.wfm", encode_wfm({"Square", square, 6, 1}));
    const tool_run run = run_tool({"render", "square.wfm", "-o", "plot.png", "--size", "456x281", "--loops", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const indexed_image plot = png_here("plot.png");
    ASSERT_EQ(plot.width, 456);
    ASSERT_EQ(plot.height, 281);
    // The plot area runs from x 56 to 440 and y 24 to 253: each loop a third of its width.
    const int top = 24, bottom = 253, left = 56, right = 440;
    // Level 127 maps to the top row and -128 to the bottom one, in whole-number division: level
    // 100 is 24 + 27 * 229 / 255 = 48, and level -100 is 24 + 227 * 229 / 255 = 227.
    auto y_of_level = [&](int level) { return top + (127 - level) * (bottom - top) / 255; };
    for (int loop = 0; loop < 3; ++loop) {
        // 384 pixels over 3 loops are 128 each, starting at x 56, 184 and 312. The points tested,
        // a quarter and three quarters in, are the middles of the square's two halves.
        const int start = left + loop * (right - left) / 3, width = (right - left) / 3;
        EXPECT_EQ(colour_at(plot, start + width / 4, y_of_level(100)), BLUE) << loop;
        EXPECT_EQ(colour_at(plot, start + 3 * width / 4, y_of_level(-100)), BLUE) << loop;
        if (loop > 0) {
            // Row 25 is well above the wave's highest row, 48, so the wave itself cannot colour
            // this pixel.
            EXPECT_EQ(colour_at(plot, start, top + 1), RED) << "the join before loop " << loop;
        }
    }
}
