#pragma once
// Moves the calling process into a network namespace of its own whose only interface is the
// loopback, brought up: whatever it then sends (a broadcast search, a DNS lookup) cannot leave
// the machine. Needs root; call it in a child process (run_in_child). Empty on success, else why.
#include <functional>
#include <string>

std::string enter_loopback_namespace();
// Runs `body` in a child process inside such a namespace; empty when all went well, else how
// the child ended (see run_in_child).
std::string run_in_loopback_namespace(const std::function<void()>& body);
