#pragma once

#include "waveform/undo_store.h"  // undo_mode, which the "/u" switch sets

class dataclass;
// The waveform of the run in progress, or null between runs.
const dataclass* running_waveform();

// The whole program: start-up, the intro, the main loop until Quit. Returns the exit status.
int pulsora_main(int argc, char** argv);
