// The window host's input, fed as SDL events, as the program reads it from the mouse driver and
// the keyboard buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/sdl/sdl_events.h"

namespace {

// Only the symbol and the modifiers are filled in; the zeroed event leaves the scan code and the
// repeat count at 0, so a case rests on these two values alone.
SDL_Event key_event(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// The copy stops one byte short of the array and the event starts zeroed, so the text always ends
// in a NUL. Longer text would be cut without notice, perhaps inside a UTF-8 character.
SDL_Event text_event(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

// The event type and the state field are both set from `down`, so the two agree whichever of them
// the receiver looks at.
SDL_Event button_event(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The motion event's own button mask stays 0, even for a move in the middle of a stroke. The tests
// that expect a held button during a move therefore need it to be remembered from the button
// events.
SDL_Event motion_event(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The keyboard and mouse as the program sees them, with graphics up on the headless host
// (which has no script, so polls take nothing but what the events delivered).
class sdl_events : public ::testing::Test {
protected:
    // The keyboard buffer and the mouse driver are reached through free functions and so outlive a
    // fixture, while `input` is built anew for each test. Both are reset here, or what one test
    // left unread could show up in the next.
    void SetUp() override {
        int driver = DETECT, mode = 0;
        initgraph(&driver, &mode, "");
        console_clear_keys();
        mouse_driver_power_on();
    }
    void TearDown() override { closegraph(); }

    // Empties the buffer, so a second call sees only what was delivered in between. An extended
    // key comes out as two entries, 0 and then its code. Asking kbhit() first matters because
    // getch() waits when no key is there.
    std::vector<int> keys_waiting() {
        std::vector<int> codes;
        while (kbhit()) codes.push_back(getch());
        return codes;
    }

    struct mouse_sample {
        int x, y, buttons;
    };
    // A read is not a mere look: while delivered states are queued, each call moves on to the next
    // one. Call it once and keep the sample when several fields of the same state are to be
    // checked.
    mouse_sample read_mouse() {
        mouse_sample m{};
        mouse_driver_read(&m.x, &m.y, &m.buttons);
        return m;
    }
    // The mouse reads, one after the other, give these states.
    void expect_reads(std::initializer_list<mouse_sample> expected) {
        // EXPECT rather than ASSERT, so after a mismatch the remaining states are still read and
        // reported. The expected position labels the button check, since several states in a list
        // may share the same buttons.
        for (const mouse_sample& e : expected) {
            const mouse_sample m = read_mouse();
            EXPECT_EQ(m.x, e.x);
            EXPECT_EQ(m.y, e.y);
            EXPECT_EQ(m.buttons, e.buttons) << e.x << "," << e.y;
        }
    }

    // Remembers the held buttons from one deliver() to the next, so a test has to send its events
    // in the order a user would cause them.
    sdl_input input;
    // The default letterbox passes window positions through unchanged: 100,50 in the window is
    // 100,50 for the program.
    letterbox unscaled;
};

// One `input` serves all the cases in turn, so none may leave a modifier or a key behind. A plain
// letter key must give nothing, because SDL sends a text event for it as well and the letter would
// otherwise arrive twice. With Ctrl the key itself gives the code: the letter's place in the
// alphabet, so A is 1 and Z is 26, and `[`, `\` and `]` follow as 27, 28 and 29.
TEST_F(sdl_events, keys_give_the_pc_codes) {
    struct case_ {
        const char* name;
        SDL_Event event;
        std::vector<int> codes;
    };
    // Extended keys give 0 and then the scan code; F1 to F10 run from 59 to 68. Text is turned
    // from UTF-8 into code page 437, so the two bytes C3 A9 become the single code 130. In the
    // broken text a lead byte with no continuation is dropped but the letter after it is kept,
    // which leaves d and e. The literals are split because a hex escape takes in every hex digit
    // that follows: "\xFFd" would be one escape, not a byte and a d.
    const case_ cases[] = {
        {"Backspace", key_event(SDLK_BACKSPACE), {8}},
        {"Enter", key_event(SDLK_RETURN), {13}},
        {"keypad Enter", key_event(SDLK_KP_ENTER), {13}},
        {"ESC", key_event(SDLK_ESCAPE), {27}},
        {"Tab", key_event(SDLK_TAB), {9}},
        {"Left", key_event(SDLK_LEFT), {0, 75}},
        {"Delete", key_event(SDLK_DELETE), {0, 83}},
        {"F1", key_event(SDLK_F1), {0, 59}},
        {"F10", key_event(SDLK_F10), {0, 68}},
        {"F11 has no PC code", key_event(SDLK_F11), {}},
        {"a letter comes as text, not as a key", key_event(SDLK_a), {}},
        {"Ctrl+A", key_event(SDLK_a, KMOD_LCTRL), {1}},
        {"Ctrl+Z", key_event(SDLK_z, KMOD_RCTRL), {26}},
        {"Ctrl+Shift+C", key_event(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), {3}},
        {"Ctrl+[", key_event(SDLK_LEFTBRACKET, KMOD_LCTRL), {27}},
        {"Ctrl+\\", key_event(SDLK_BACKSLASH, KMOD_LCTRL), {28}},
        {"Ctrl+]", key_event(SDLK_RIGHTBRACKET, KMOD_RCTRL), {29}},
        {"Ctrl+Alt types its own text", key_event(SDLK_q, KMOD_LCTRL | KMOD_RALT), {}},
        {"Ctrl+1", key_event(SDLK_1, KMOD_LCTRL), {}},
        {"Ctrl+Left is still Left", key_event(SDLK_LEFT, KMOD_LCTRL), {0, 75}},
        {"printable text", text_event("aZ ~"), {'a', 'Z', ' ', '~'}},
        {"accents and symbols in the code page", text_event("\xC3\xA9\xC3\xB1\xC2\xBD\xC3\x9F"), {130, 164, 171, 225}},
        {"box drawing and Greek", text_event("\xE2\x96\x91\xE2\x95\xAC\xCE\xA3"), {176, 206, 228}},
        {"no-break space", text_event("\xC2\xA0"), {255}},
        {"characters outside the code page are left out", text_event("a\xE2\x82\xAC" "b\xF0\x9F\x99\x82" "c"), {'a', 'b', 'c'}},
        {"broken UTF-8 is left out", text_event("\xFF" "d\xC3" "e\xC0\xA9"), {'d', 'e'}},
        {"control characters in text are left out", text_event("\x7F\x1B"), {}},
    };
    for (const case_& c : cases) {
        // A key or text event asks nothing of the host, even when it puts codes in the buffer.
        EXPECT_EQ(input.deliver(c.event, unscaled), event_effect::none) << c.name;
        // Reading the codes also drains the buffer, so the next case starts with an empty one.
        EXPECT_EQ(keys_waiting(), c.codes) << c.name;
    }
}

// buttons_held() follows the events at once while the driver's reads lag behind: it is already
// false here before the program has read the press. No motion event is sent, so the moves in the
// expected reads come from the positions carried by the button events.
TEST_F(sdl_events, a_click_inside_one_frame_reaches_two_polls) {
    EXPECT_EQ(input.deliver(button_event(SDL_BUTTON_LEFT, true, 100, 50), unscaled), event_effect::buttons_changed);
    EXPECT_TRUE(input.buttons_held());
    EXPECT_EQ(input.deliver(button_event(SDL_BUTTON_LEFT, false, 101, 50), unscaled), event_effect::buttons_changed);
    EXPECT_FALSE(input.buttons_held());
    // The pointer arrives, is pressed, moves a pixel and is released: four reads, in turn.
    expect_reads({{100, 50, 0}, {100, 50, 1}, {101, 50, 1}, {101, 50, 0}});
}

// A stroke whose events all arrive before the program reads: each read takes the next point,
// so the press is seen where it happened and no point of the stroke is skipped.
TEST_F(sdl_events, a_stroke_that_arrives_at_once_is_read_point_by_point) {
    // Moving to 150,50 first means the press there adds only one state. The five events thus give
    // five reads.
    input.deliver(motion_event(150, 50), unscaled);
    input.deliver(button_event(SDL_BUTTON_LEFT, true, 150, 50), unscaled);
    input.deliver(motion_event(200, 75), unscaled);
    input.deliver(motion_event(250, 30), unscaled);
    input.deliver(button_event(SDL_BUTTON_LEFT, false, 250, 30), unscaled);
    // The sixth read finds nothing new and repeats the last state.
    expect_reads({{150, 50, 0}, {150, 50, 1}, {200, 75, 1}, {250, 30, 1}, {250, 30, 0}, {250, 30, 0}});
}

// Right is bit value 2 and middle is 4, so the reads go 2, 2 + 4 = 6, then 6 - 2 = 4 once right is
// released. The X1 press adds no state between them. At 0,0 no separate move comes before the
// first press, so the first read already shows the button.
TEST_F(sdl_events, buttons_are_counted_each_on_its_own_bit) {
    input.deliver(button_event(SDL_BUTTON_RIGHT, true, 0, 0), unscaled);
    input.deliver(button_event(SDL_BUTTON_MIDDLE, true, 0, 0), unscaled);
    input.deliver(button_event(SDL_BUTTON_X1, true, 0, 0), unscaled);   // no PC button
    input.deliver(button_event(SDL_BUTTON_RIGHT, false, 0, 0), unscaled);
    // Middle is still down, so releasing right must not count as releasing everything.
    EXPECT_TRUE(input.buttons_held());
    EXPECT_EQ(read_mouse().buttons, 2);
    EXPECT_EQ(read_mouse().buttons, 6);
    EXPECT_EQ(read_mouse().buttons, 4);
    // Nothing is left to take, so the held middle button is simply read again.
    EXPECT_EQ(read_mouse().buttons, 4);
}

TEST_F(sdl_events, pointer_positions_are_mapped_through_the_letterbox_and_clamped) {
    // The frame starts at 110,20 in the window and each of its pixels covers 2 by 2 window pixels.
    const letterbox doubled{110, 20, 2};
    struct case_ {
        int window_x, window_y, frame_x, frame_y;
    };
    // The offset is subtracted and the rest halved, rounding down: 111 gives 1 / 2 = 0, 112 gives
    // 1, and 1389 gives 1279 / 2 = 639. The last two cases lie outside the frame: 5 - 110 is
    // negative and becomes 0, while 1499 would give 694 and is held at 639.
    const case_ cases[] = {{110, 20, 0, 0}, {111, 21, 0, 0}, {112, 22, 1, 1}, {1389, 979, 639, 479},
                           {5, 3, 0, 0},    {1499, 999, 639, 479}};
    for (const case_& c : cases) {
        input.deliver(motion_event(c.window_x, c.window_y), doubled);
        const mouse_sample m = read_mouse();
        EXPECT_EQ(m.x, c.frame_x) << c.window_x;
        EXPECT_EQ(m.y, c.frame_y) << c.window_y;
    }
    // A button event's position is mapped like a motion's: (400 - 110) / 2 = 145 and (300 - 20) /
    // 2 = 140.
    input.deliver(button_event(SDL_BUTTON_LEFT, true, 400, 300), doubled);
    const mouse_sample m = read_mouse();
    EXPECT_EQ(m.x, 145);
    EXPECT_EQ(m.y, 140);
}

// deliver() only reports what the host has to do. Exposing or resizing the window means the frame
// must be shown again; moving it does not, which checks that a window event is not taken for a
// repaint merely by its type.
TEST_F(sdl_events, closing_and_window_changes_are_left_to_the_host) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(input.deliver(quit, unscaled), event_effect::close);
    for (const Uint8 change : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = change;
        EXPECT_EQ(input.deliver(e, unscaled), event_effect::repaint);
    }
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_EQ(input.deliver(moved, unscaled), event_effect::none);
}

}  // namespace
