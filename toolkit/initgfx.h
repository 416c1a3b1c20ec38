#pragma once

// Starts 640 x 480 x 16-colour graphics; on failure reports it on the terminal, waits for a
// key and ends the program with status 1.
void init_graphics();
