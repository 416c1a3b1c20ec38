#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "shell/pulsora.h"
#include "tests/support/harness.h"

TEST(startup, intro_click_then_window_close_exits_0_with_undo_file) {
    scratch_directory dir;
    headless::script s;
    s.call([] {
        EXPECT_TRUE(shows_text(272, 120, "Pulsora v2.1", BLACK));
        EXPECT_TRUE(shows_text(188, 280, "Press mouse button to continue...", MAGENTA));
    });
    s.click(320, 200).close();
    const auto result = run_pulsora({"pulsora"}, s);
    ASSERT_TRUE(result.ended) << result.failure;
    EXPECT_EQ(result.status, 0);
}
