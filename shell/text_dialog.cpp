/*
 * Runs a modal one-line text prompt. get_string lays out and paints the box, then takes one code
 * at a time from next_action and edits a static buffer with it. Clicks on the dialog's two buttons
 * become the codes of Enter and ESC, so mouse and keyboard share one path.
 */
#include "shell/text_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"
#include "shell/command_panel.h"
#include "toolkit/button.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"

namespace {

// Counts the terminator, so the buffer holds at most 79 characters whatever maximum the caller
// passes.
constexpr int capacity = 80;
constexpr int file_name_length = 8;  // this maximum also asks for the file-name look
constexpr int top = 32;
constexpr int height = 110;
constexpr int accept_key = 13, cancel_key = 27, backspace_key = 8;

struct dialog_layout {
    int x, l, max_string_length;
    // A character cell is 8 pixels wide, and the 32 extra pixels hold the four cells of ".wfm".
    // For a maximum of 8 the box starts at 220, so the edge is 220 + 64 + 32 + 14 = 330.
    int field_right() const {
        const int extra = max_string_length == file_name_length ? 32 : 0;
        return x + 8 * max_string_length + extra + 14;
    }
    int text_y() const { return top + height - 46; }
};

// Blanks just the inside of the frame, so its lines survive the repaint after a key.
void clear_field(const dialog_layout& d) {
    setfillstyle(SOLID_FILL, BLACK);
    bar(d.x + 9, top + height - 48, d.field_right() - 1, top + height - 38);
}

void draw_field(const dialog_layout& d) {
    clear_field(d);
    const int r = d.field_right();
    setcolor(BLUE);
    line(d.x + 8, top + height - 49, r, top + height - 49);
    line(d.x + 8, top + height - 49, d.x + 8, top + height - 37);
    setcolor(LIGHTCYAN);
    line(d.x + 8, top + height - 37, r, top + height - 37);
    line(r, top + height - 49, r, top + height - 37);
}

void draw_text(const dialog_layout& d, const char* text) {
    setcolor(YELLOW);
    outtextxy(d.x + 12, d.text_y(), text);
}

// The caret while there is room, and the file-name look's ".wfm" over the caret cell.
void draw_caret_and_suffix(const dialog_layout& d, const char* text, int letter) {
    const int p = d.x + 12 + 8 * static_cast<int>(std::strlen(text));
    if (letter < d.max_string_length) {
        setcolor(WHITE);
        outtextxy(p, d.text_y(), "_");
    }
    if (d.max_string_length == file_name_length) {
        setcolor(YELLOW);
        outtextxy(p, d.text_y(), ".wfm");
    }
}

void draw_dialog(const dialog_layout& d, button* buttons, const char* title, const char* prompt) {
    box(d.x, top, d.l, height);
    const int button_top = top + height - 27;
    buttons[0].setup(d.x + d.l - 125, button_top, 52, 20, 1, 0, LIGHTCYAN, CYAN, BLUE, "    OK", "Accept input");
    buttons[1].setup(d.x + d.l - 63, button_top, 52, 20, 1, 0, LIGHTCYAN, CYAN, BLUE, "Cancel", "Cancel");
    buttons[0].draw();
    buttons[1].draw();

    show_on_help_line("Press Enter to accept, or ESC to cancel");

    const int n = static_cast<int>(std::strlen(title));
    const int c = d.x + d.l / 2;
    setfillstyle(SOLID_FILL, YELLOW);
    // The title is centred on c with 3 pixels to spare on both sides: 13 characters span c - 52 to
    // c + 52, the bar c - 55 to c + 55.
    bar(c - 4 * n - 3, top + 6, c + 4 * n + 3, top + 16);
    setcolor(BLACK);
    outtextxy(c - 4 * n, top + 8, title);

    setcolor(YELLOW);
    outtextxy(d.x + 12, top + 40, prompt);
    draw_field(d);
}

// One code per poll until a key or a dialog button gives one; a button beats a key.
int next_action(button* buttons) {
    // Zero stands for no key yet, so a 0 from getch also keeps the loop polling.
    int key = 0;
    while (key == 0) {
        poll_mouse();
        if (kbhit()) key = getch();
        switch (buttons_check(buttons, 2)) {
        case 0: key = accept_key; break;
        case 1: key = cancel_key; break;
        default: break;
        }
    }
    return key;
}

}  // namespace

char* get_string(const char* title, const char* prompt, int max_string_length, const char* old_string) {
    static char string[capacity];
    button buttons[2];

    dialog_layout d{0, 8 * max_string_length + 22, max_string_length};
    // A maximum of 57 gives a width of 478 and x = 81. A maximum of 8 gives 86, too narrow for
    // buttons that start 125 pixels from the right edge.
    if (d.l < 200) d.l = 200;
    d.x = 320 - d.l / 2;

    // The zeroed last byte terminates an old string of 79 or more characters, which strncpy would
    // leave open.
    std::memset(string, 0, sizeof string);
    std::strncpy(string, old_string, capacity - 1);
    int letter = static_cast<int>(std::strlen(string));
    // An old string longer than this stays whole, but typing adds nothing until backspace has made
    // room.
    const int room = std::min(max_string_length, capacity - 1);
    {
        hidden_cursor hidden;
        mouse_control(0, &mouse_x, &mouse_y, &mouse_button);
        draw_dialog(d, buttons, title, prompt);
        draw_text(d, string);
        draw_caret_and_suffix(d, string, letter);
    }

    for (;;) {
        const int key = next_action(buttons);
        // Declared after the wait, so the cursor is hidden for the painting but not while the user
        // is choosing.
        hidden_cursor hidden;
        // The sentinel is a string constant behind a cast, so callers may compare it but must not
        // write to it.
        if (key == cancel_key) return const_cast<char*>(cancel_sentinel);
        if (key == backspace_key) {
            if (letter > 0) {
                string[--letter] = '\0';
                clear_field(d);
                draw_text(d, string);
            }
        } else if (key != accept_key && letter < room) {
            string[letter++] = static_cast<char>(key);
            clear_field(d);
            draw_text(d, string);
        }
        // clear_field wipes the caret and suffix along with the text, so they are put back after
        // an edit.
        draw_caret_and_suffix(d, string, letter);
        if (key == accept_key) return string;
    }
}
