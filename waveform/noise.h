#pragma once
// The pseudo-random numbers behind Add Noise: one sequence of integers 0 to 32767 that starts
// from the same state at every program start, so a run's noise is the same on every machine.

// Back to the state at program start.
void restart_noise();
// The next number of the sequence, 0 to 32767.
int next_noise();
