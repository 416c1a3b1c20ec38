#pragma once
// Moves the calling process into a network namespace of its own whose only interface is the
// loopback, brought up: whatever it then sends (a broadcast search, a DNS lookup) cannot leave
// the machine. Needs root; call it in a child process (run_in_child). Empty on success, else why.
#include <string>

std::string enter_loopback_namespace();
