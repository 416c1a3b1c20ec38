#include "shell/file_requester.h"

#include <cstring>

#include "platform/console.h"
#include "platform/directory.h"
#include "platform/graphics.h"
#include "shell/command_panel.h"
#include "toolkit/button.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"

namespace {

// Entries 0-4 stay empty: the blank rows above the first name. Names go from entry 5 on; once
// the table reaches entry 247, every later name overwrites that entry.
constexpr int entry_count = 254;
constexpr int first_name = 5;
constexpr int last_counted = 247;
char files[entry_count][13];

constexpr int rows = 9;
constexpr int highlight_row = 4;
constexpr int up = 0, down = 1, load = 2, cancel = 3, first_row_click = 10;
constexpr int escape_key = 27;

void draw_frame(button* buttons) {
    hidden_cursor hidden;
    box(100, 10, 251, 186);
    setcolor(LIGHTCYAN);
    line(211, 29, 211, 144);
    line(105, 145, 211, 145);
    setcolor(BLUE);
    line(104, 30, 104, 145);
    line(104, 29, 210, 29);
    setfillstyle(SOLID_FILL, YELLOW);
    bar(104, 14, 347, 25);
    setcolor(RED);
    outtextxy(140, 16, "Select a file to load");

    struct { int x, y; const char *label, *help; } const faces[] = {
        {220, 36, "    Up", "Scroll to previous file"},
        {220, 118, "  Down", "Scroll to next file"},
        {220, 166, "  Load", "Load highlighted file"},
        {290, 166, "Cancel", "Don't load anything"},
    };
    for (int i = 0; i < 4; ++i) {
        buttons[i].setup(faces[i].x, faces[i].y, 52, 20, 1, 0, LIGHTCYAN, CYAN, BLUE, faces[i].label, faces[i].help);
        buttons[i].draw();
    }
}

// Fills the name table from the directory; returns the entry after the last counted name.
int read_names() {
    std::memset(files, 0, sizeof files);
    int word = first_name;
    ffblk block;
    for (int done = findfirst("*.wfm", &block, 0); done == 0; done = findnext(&block)) {
        std::memcpy(files[word], block.ff_name, sizeof files[word]);
        if (word < last_counted) ++word;
    }
    return word;
}

void draw_list(int start) {
    hidden_cursor hidden;
    setfillstyle(SOLID_FILL, BLACK);
    bar(105, 30, 210, 144);
    setfillstyle(SOLID_FILL, CYAN);
    bar(105, 82, 210, 92);
    for (int i = 0; i < rows; ++i) {
        setcolor(i == highlight_row ? YELLOW : WHITE);
        outtextxy(110, 36 + 12 * i, files[start + i]);
    }
}

bool in_list(int x, int y) { return 105 < x && x < 210 && 30 < y && y < 144; }

// One poll after another until a button or a list row is pressed; -1 when ESC ends it.
int next_action(button* buttons) {
    int button_pushed = -1;
    while (button_pushed < 0) {
        poll_mouse();
        button_pushed = buttons_check(buttons, 4);
        if (in_list(mouse_x, mouse_y) && mouse_button != 0) button_pushed = (mouse_y - 36) / 12 + first_row_click;
        if (kbhit() && getch() == escape_key) return -1;
    }
    mouse_wait_up();
    return button_pushed;
}

}  // namespace

char* filerequester() {
    button buttons[4];
    const int word = read_names();
    draw_frame(buttons);
    int start = 1;  // the highlight row shows entry start + 4

    for (;;) {
        draw_list(start);
        const int button_pushed = next_action(buttons);
        switch (button_pushed) {
        case -1: return nullptr;
        case up: if (start > 1) --start; break;
        case down: if (start < word - 5) ++start; break;
        case load: return files[start + highlight_row];
        case cancel: return nullptr;
        default: {
            // The clicked row's entry becomes the highlighted one, kept within the names.
            int t = start + button_pushed - first_row_click;
            if (t < first_name) t = first_name;
            start = t - highlight_row;
            if (start > word - 5) start = word - 5;
        }
        }
    }
}
