/*
 * Hands the arguments to pulsora_main and returns its result as the exit status.
 */
#include "shell/pulsora.h"

int main(int argc, char** argv) { return pulsora_main(argc, argv); }
