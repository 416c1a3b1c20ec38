#include "shell/pulsora.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/close_request.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "shell/command_panel.h"
#include "shell/editor_screen.h"
#include "shell/file_requester.h"
#include "shell/intro.h"
#include "shell/text_dialog.h"
#include "toolkit/initgfx.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"
#include "waveform/clock_ranges.h"
#include "waveform/dataclass.h"
#include "waveform/noise.h"
#include "waveform/scratch_store.h"
#include "waveform/undo_store.h"

namespace {

dataclass* the_waveform = nullptr;  // for the window's close button and the signals

// Every way out of a run leaves the final waveform in the undo file. The window goes right
// after, so a failure is told on standard error, where it can still be read.
void write_final_undo(const dataclass& data) {
    std::string why;
    if (!write_undo_snapshot(data, why))
        std::fprintf(stderr, "pulsora: could not write %s: %s\n", undo_file_name, why.c_str());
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

// A code outside the table takes the code chosen last.
void clock_flow(dataclass& data, int& newspeed) {
    if (const clock_range next = next_clock_range(data.clock_speed); next.rate != 0) newspeed = next.code;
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

// The name has changed even when the file did not load: the next Save offers it, so the
// user must know.
void load_flow(dataclass& data) {
    const char* filename = filerequester();
    if (!filename) return;
    if (const std::string problem = data.load(filename); !problem.empty())
        report_on_help_line(("Could not load " + std::string(filename) + ": " + problem).c_str());
}

// Shows what went wrong in an operation, if anything did.
void report(const std::string& problem) {
    if (!problem.empty()) report_on_help_line(problem.c_str());
}

std::int16_t toggle_state(button* buttons, int index) { return static_cast<std::int16_t>(buttons[index].read()); }

void dispatch(int button_pushed, dataclass& data, button* buttons, int& newspeed) {
    switch (button_pushed) {
    case command::change_header: header_flow(data); break;
    case command::change_clock: clock_flow(data, newspeed); break;
    case command::line: report(data.line_button()); break;
    case command::add_noise: report(data.noise()); break;
    case command::sine: report(data.sine()); break;
    case command::remove_dc: report(data.remove_dc()); break;
    case command::shift_down: data.shiftdown(); break;
    case command::shift_up: data.shiftup(); break;
    case command::flip_x: report(data.flip_x()); break;
    case command::flip_y: data.flip_y(); break;
    case command::clear_range: report(data.clear_button()); break;
    case command::line_mode: data.linemode = toggle_state(buttons, command::line_mode); break;
    case command::zero_cross: data.zero_cross(); break;
    case command::mirror_markers: data.h_symmetry = toggle_state(buttons, command::mirror_markers); break;
    case command::snap_to_marker: data.snap = toggle_state(buttons, command::snap_to_marker); break;
    case command::delete_unselected: report(data.kill_the_rest()); break;
    case command::cut: report(data.cut()); break;
    case command::copy: report(data.copy()); break;
    case command::paste: data.paste(); break;
    case command::paste_and_add: data.add(); break;
    case command::undo_action: data.undo_button(); break;
    case command::save_wave: save_flow(data); break;
    case command::load_wave: load_flow(data); break;
    case command::zoom_in: data.zoomin(); break;
    case command::zoom_out: data.zoomout(); break;
    case command::scroll_left_lots: data.scroll_left(200); break;
    case command::scroll_left_bit: data.scroll_left(50); break;
    case command::scroll_right_bit: data.scroll_right(50); break;
    case command::scroll_right_lots: data.scroll_right(200); break;
    default: break;
    }
}

// The state a program has when it is loaded, so that every run starts alike.
void reset_globals() {
    undo_mode = 0;
    mouse_x = mouse_y = mouse_button = 0;
    reset_help_line();
    restart_noise();
}

}  // namespace

const dataclass* running_waveform() { return the_waveform; }

int pulsora_main(int argc, char** argv) {
    reset_globals();
    dataclass data;
    button buttons[command_count];
    int newspeed = clock_ranges[0].code;  // the successor of a code outside the table, until one is chosen
    const running_registration registration(data);
    const close_request_handler closing(close_window);
    // A file size limit makes a write fail with EFBIG, which the writers report, instead of
    // ending the program with the edits unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    if (argc > 1 && std::strcmp(argv[1], "/u") == 0) undo_mode = 1;
    std::printf("\n\nThis program needs a 640 x 480 x 16 colour screen\n\r");
    std::fflush(stdout);
    init_graphics();
    mouse_control(0, &mouse_x, &mouse_y, &mouse_button);
    show_cursor();
    intro();
    hide_cursor();
    paint_editor_screen(data, buttons);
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
        if (button_pushed == command::quit) break;
    }

    write_final_undo(data);
    closegraph();
    return 0;
}
