/*
 * Plays a long random script through the whole program and checks that it neither crashes, hangs
 * nor lets the waveform record leave its ranges. The script is built in full before the run: the
 * intro is passed, random input is added up to the wanted length, and dialogs are closed before a
 * final Quit. During the run a watchdog guards against a hang, and its callback checks the record
 * as events are taken. The seed fixes the input and appears in the failure messages, so a failing
 * run can be repeated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "shell/command_panel.h"
#include "shell/pulsora.h"
#include "tests/support/harness.h"
#include "tests/support/hang_watchdog.h"
#include "tests/support/record_ranges.h"
#include "waveform/dataclass.h"

namespace {

// Random input of every kind a user can give, over every part of the screen.
class random_user {
public:
    explicit random_user(unsigned seed) : random(seed) {}

    // Counts events, not actions, and includes those already in the script. One action may add
    // several, so the total can end a little above `count`.
    void add_events(headless::script& s, long count) {
        while (static_cast<long>(s.events.size()) < count) add_one(s);
    }

private:
    std::mt19937 random;

    // Both ends are included. Each call advances the shared generator, so an added or removed call
    // changes all the input that follows for a given seed.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    // The press falls inside the given area, but the moves may stray up to 40 pixels beyond it
    // with the button held. With no moves it is a plain click.
    void stroke(headless::script& s, int x0, int x1, int y0, int y1) {
        s.move(between(x0, x1), between(y0, y1)).press();
        for (int n = between(0, 6); n > 0; --n) s.move(between(x0 - 40, x1 + 40), between(y0 - 40, y1 + 40));
        s.release();
    }

    void add_one(headless::script& s) {
        switch (between(0, 11)) {
        // Up to 20 pixels beyond the 640 x 480 screen on each side, to try the edges.
        case 0: s.move(between(-20, 660), between(-20, 500)); break;
        case 1: case 2: {  // a command button other than Quit, which ends the soak
            // Stopping at quit - 1 keeps Quit out of the draw; two of the twelve cases lead here,
            // so commands come twice as often as other kinds.
            const button_face face = command_face(between(0, command::quit - 1));
            s.click(face.x + between(-3, face.l + 3), face.y + between(-3, face.h + 3));
            break;
        }
        case 3: stroke(s, 0, 624, 0, 255); break;      // drawing
        case 4: stroke(s, 0, 639, 256, 267); break;    // vertical markers
        case 5: stroke(s, 625, 639, 0, 265); break;    // horizontal markers
        case 6: s.click(between(215, 350), between(30, 190)); break;  // requester buttons and list
        case 7: s.click(between(80, 560), between(110, 140)); break;  // text dialog buttons
        case 8: s.key(between(32, 126)); break;
        // One time in four ESC, otherwise Enter.
        case 9: s.key(between(0, 3) == 0 ? 27 : 13); break;
        case 10: s.key(8); break;
        default: s.extended_key(between(59, 83)); break;
        }
    }
};

// A failed ASSERT leaves only this function, so the caller has to ask for the failure itself.
void expect_inside_ranges(const dataclass& d, unsigned seed) {
    ASSERT_EQ(record_range_problem(d), "") << "seed " << seed << ", event " << headless::events_taken();
}

long soak_length() {
    const char* wanted = std::getenv("PULSORA_SOAK_EVENTS");
    return wanted ? std::atol(wanted) : 50000;
}

TEST(soak, random_input_never_crashes_hangs_or_leaves_the_ranges) {
    const unsigned seed = std::getenv("PULSORA_SOAK_SEED") ? static_cast<unsigned>(std::atol(std::getenv("PULSORA_SOAK_SEED")))
                                                           : 20261231u;
    scratch_directory dir;
    headless::script s = past_intro();
    random_user(seed).add_events(s, soak_length());
    // Close whatever dialog is open, then Quit.
    s.release();
    // Each ESC is followed by mouse moves so that the program goes on polling and can take the key
    // before the next one comes.
    for (int i = 0; i < 3; ++i) s.key(27).move(10, 300).move(10, 300);
    press_command(s, command::quit);

    // Set after the first bad record, which would otherwise be reported again at every later
    // check.
    bool reported = false;
    headless::run_result result;
    {
        hang_watchdog watchdog("soak, seed " + std::to_string(seed));
        const auto options = watchdog.watching([&] {
            if (reported) return;
            // There may be no waveform yet, or none any more, when the callback runs.
            if (const dataclass* d = running_waveform()) {
                expect_inside_ranges(*d, seed);
                reported = testing::Test::HasFatalFailure();
            }
        });
        result = run_pulsora({"pulsora", "/u"}, s, options);
    }

    ASSERT_TRUE(result.ended) << result.failure << "; seed " << seed;
    // An earlier exit also ends with status 0, so only the count shows that the last Quit was
    // reached.
    EXPECT_EQ(headless::events_taken(), s.events.size()) << "the run ended before the final Quit; seed " << seed;
    EXPECT_EQ(result.status, 0) << "seed " << seed;
    EXPECT_EQ(std::filesystem::file_size("pulundo.tmp"), 32700u) << "seed " << seed;
}

}  // namespace
