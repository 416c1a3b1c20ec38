#include "shell/pulsora.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "shell/command_panel.h"
#include "shell/file_requester.h"
#include "shell/intro.h"
#include "shell/text_dialog.h"
#include "toolkit/initgfx.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"
#include "waveform/dataclass.h"
#include "waveform/noise.h"

int undo_mode = 0;

namespace {

enum command {
    change_header, change_clock, line_cmd, add_noise, sine_cmd, remove_dc_cmd, shift_down, shift_up,
    flip_x_cmd, flip_y_cmd, clear_range, line_mode, zero_cross_cmd, mirror_markers, snap_to_marker,
    delete_unselected, cut_cmd, copy_cmd, paste_cmd, paste_and_add, undo_action, save_wave, load_wave,
    zoom_in, zoom_out, scroll_left_lots, scroll_left_bit, scroll_right_bit, scroll_right_lots, quit
};

dataclass* the_waveform = nullptr;  // for the window's close button

// Every way out of a run leaves the final waveform in the undo file.
void write_final_undo(dataclass& data) {
    undo_mode = 1;
    data.undo();
}

void close_window() {
    write_final_undo(*the_waveform);
    closegraph();
}

// Makes the run's waveform known to the close button for exactly the run's lifetime.
class running_registration {
public:
    explicit running_registration(dataclass& data) { the_waveform = &data; }
    ~running_registration() { the_waveform = nullptr; }
    running_registration(const running_registration&) = delete;
    running_registration& operator=(const running_registration&) = delete;
};

bool cancelled(const char* text) { return std::strcmp(text, cancel_sentinel) == 0; }

void set_header(dataclass& data, const char* text) {
    std::snprintf(data.header, sizeof data.header, "%s", text);
}

void header_flow(dataclass& data) {
    const char* temp = get_string("CHANGE HEADER", "Please enter new header text:", 57, data.header);
    if (!cancelled(temp)) set_header(data, temp);
}

void clock_flow(dataclass& data, int& newspeed) {
    switch (data.clock_speed) {
    case 6: newspeed = 2; break;
    case 2: newspeed = 0; break;
    case 0: newspeed = 6; break;
    }
    data.clock_speed = static_cast<std::int16_t>(newspeed);
}

void save_flow(dataclass& data) {
    const char* temp =
        get_string("CHANGE HEADER", "Do you want to update the header text before you save?", 57, data.header);
    if (cancelled(temp)) return;
    set_header(data, temp);
    data.draw();
    data.save();
}

void load_flow(dataclass& data) {
    if (const char* filename = filerequester()) data.load(filename);
}

void dispatch(int button_pushed, dataclass& data, button* buttons, int& newspeed) {
    switch (button_pushed) {
    case change_header: header_flow(data); break;
    case change_clock: clock_flow(data, newspeed); break;
    case line_cmd: data.line_button(); break;
    case add_noise: data.noise(); break;
    case sine_cmd: data.sine(); break;
    case remove_dc_cmd: data.remove_dc(); break;
    case shift_down: data.shiftdown(); break;
    case shift_up: data.shiftup(); break;
    case flip_x_cmd: data.flip_x(); break;
    case flip_y_cmd: data.flip_y(); break;
    case clear_range: data.clear_button(); break;
    case line_mode: data.linemode = static_cast<std::int16_t>(buttons[line_mode].read()); break;
    case zero_cross_cmd: data.zero_cross(); break;
    case mirror_markers: data.h_symmetry = static_cast<std::int16_t>(buttons[mirror_markers].read()); break;
    case snap_to_marker: data.snap = static_cast<std::int16_t>(buttons[snap_to_marker].read()); break;
    case delete_unselected: data.kill_the_rest(); break;
    case cut_cmd: data.cut(); break;
    case copy_cmd: data.copy(); break;
    case paste_cmd: data.paste(); break;
    case paste_and_add: data.add(); break;
    case undo_action: data.undo_button(); break;
    case save_wave: save_flow(data); break;
    case load_wave: load_flow(data); break;
    case zoom_in: data.zoomin(); break;
    case zoom_out: data.zoomout(); break;
    case scroll_left_lots: data.scroll_left(200); break;
    case scroll_left_bit: data.scroll_left(50); break;
    case scroll_right_bit: data.scroll_right(50); break;
    case scroll_right_lots: data.scroll_right(200); break;
    default: break;
    }
}

// The state a program has when it is loaded, so that every run starts alike.
void reset_globals() {
    undo_mode = 0;
    mouse_x = mouse_y = mouse_button = 0;
    reset_help_line();
    button::forget_help();
    restart_noise();
}

}  // namespace

const dataclass* running_waveform() { return the_waveform; }

int pulsora_main(int argc, char** argv) {
    reset_globals();
    dataclass data;
    button buttons[command_count];
    int newspeed = 6;  // the successor of a clock code outside the cycle, until one is chosen
    const running_registration registration(data);
    host_on_close(close_window);

    if (argc > 1 && std::strcmp(argv[1], "/u") == 0) undo_mode = 1;
    std::printf("\n\nThis program needs a 640 x 480 x 16 colour screen\n\r");
    std::fflush(stdout);
    init_graphics();
    mouse_control(0, &mouse_x, &mouse_y, &mouse_button);
    show_cursor();
    intro();
    hide_cursor();
    init_buttons(buttons);
    data.draw();
    show_cursor();

    std::string file_name_shown;
    for (;;) {
        if (file_name_shown != data.file_name) host_show_file_name((file_name_shown = data.file_name).c_str());
        poll_mouse();
        const int button_pushed = buttons_check(buttons, command_count);
        data.mousecheck();
        while (kbhit()) getch();
        dispatch(button_pushed, data, buttons, newspeed);
        if (button_pushed >= 0) data.draw();
        if (button_pushed == quit) break;
    }

    write_final_undo(data);
    closegraph();
    return 0;
}
