// A button's answer to the mouse: hover help and presses.
#include "toolkit/button.h"

#include <utility>

#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"

void button::click() {
    if (inactive) {
        mouse_wait_up();
        return;
    }
    // Exchanging the light and dark edges makes the face look pushed in; a momentary button
    // exchanges them back after the release.
    std::swap(topleft, bottomright);
    indented = indented == 0 ? 1 : 0;
    draw();
    // Without this wait, a button still held down would count as another press on the next scan.
    mouse_wait_up();
    if (momentary) {
        std::swap(topleft, bottomright);
        indented = indented == 0 ? 1 : 0;
        draw();
        clicked = 1;
    }
}

int button::mouseover() {
    // Both edges count as inside: with x 10 and l 20, columns 10 to 30 hit.
    if (mouse_x < x || mouse_x > x + l || mouse_y < y || mouse_y > y + h) return 0;
    if (mouse_button != 0) {
        click();
        return 93;
    }
    if ((help == help_on_line && blanked == 0) || help_line_report_stands()) return 107;
    show_on_help_line(help);
    blanked = 0;
    help_on_line = help;
    return 107;
}
