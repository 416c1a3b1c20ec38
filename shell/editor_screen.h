#pragma once
// The editor's main screen painted from a record: what the editor shows once past the intro,
// and what pulsora-wfm render --screen draws on a frame no host shows.
class button;
class dataclass;

// Sets up and paints the command buttons, `buttons` holding command_count of them, then the
// waveform window and its readout.
void paint_editor_screen(dataclass& data, button* buttons);
