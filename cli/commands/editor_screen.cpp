#include "cli/commands/editor_screen.h"

#include <filesystem>
#include <memory>

#include "cli/letter_case.h"
#include "platform/graphics.h"
#include "shell/command_panel.h"
#include "shell/editor_screen.h"
#include "toolkit/screen_services.h"
#include "waveform/dataclass.h"
#include "waveform/record_wfm.h"

namespace {

// The frame drawn on for the lifetime of the guard.
class frame_drawing {
public:
    frame_drawing() { start_frame_drawing(); }
    ~frame_drawing() { stop_frame_drawing(); }
    frame_drawing(const frame_drawing&) = delete;
    frame_drawing& operator=(const frame_drawing&) = delete;
};

}  // namespace

std::string editor_file_name(const std::string& path) {
    const std::string name = path == "-" ? "" : std::filesystem::path(path).filename().string();
    const bool wfm = name.size() > 4 && same_name(std::string_view(name).substr(name.size() - 4), ".wfm");
    return name.size() <= 12 && name[0] != '.' && wfm ? name : "WAVE.WFM";
}

indexed_image editor_screen_after_load(std::span<const unsigned char> wfm_bytes, const std::string& name) {
    const frame_drawing drawing;
    const auto data = std::make_unique<dataclass>();
    button buttons[command_count];
    // The screen the editor starts with sets the clock readout that a file with an unknown
    // clock code leaves standing.
    paint_editor_screen(*data, buttons);
    load_wfm_contents(*data, name.c_str(), {{wfm_bytes.begin(), wfm_bytes.end()}, {}});
    // Load wave: the requester goes and the window is drawn again; the pointer resting over
    // no button leaves the help line plain yellow.
    data->draw();
    show_on_help_line("");
    return current_frame_image();
}
