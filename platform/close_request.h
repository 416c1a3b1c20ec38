#pragma once
// The ways a user asks the program to close from outside it: the window's close button, the
// terminal closing (SIGHUP) or a plain kill (SIGTERM). Each runs the same handler, then the
// program ends with status 0. A signal handler cannot safely write files, so it only notes the
// signal; the next mouse poll or keyboard test, which every wait of the program makes, acts.
#include <csignal>

// While one lives, `handler` is what closing does. Before and after, closing ends the program
// at once, and the two signals do what they did before.
class close_request_handler {
public:
    explicit close_request_handler(void (*handler)());
    ~close_request_handler();
    close_request_handler(const close_request_handler&) = delete;
    close_request_handler& operator=(const close_request_handler&) = delete;

private:
    struct sigaction previous_hangup {}, previous_terminate {};
};

// What closing does, whoever asks: runs the handler, if one lives, and ends the program with
// status 0. The hosts call it for the window's close button.
[[noreturn]] void close_on_request();
// Called by the polls: closes once one of the signals has come.
void close_if_signalled();
