#pragma once

// 1: the undo store is enabled (the "/u" switch); Quit sets it too.
extern int undo_mode;

class dataclass;
// The waveform of the run in progress, or null between runs.
const dataclass* running_waveform();

// The whole program: start-up, the intro, the main loop until Quit. Returns the exit status.
int pulsora_main(int argc, char** argv);
