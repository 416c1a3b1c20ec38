#pragma once
// Whole runs that must happen in a process of their own: under a resource limit, with the
// signal dispositions the program sets up itself, or without root's right to write anything.
#include <functional>
#include <string>

// Runs `body` in a forked child. Returns empty when the child ended with status 0, which it
// does unless a test assertion failed in it; otherwise how it ended. With `unprivileged`, a
// child of root first gives the current directory and all in it to the user nobody and becomes
// that user, so that file permissions hold for it as for any user.
std::string run_in_child(const std::function<void()>& body, bool unprivileged = false);
