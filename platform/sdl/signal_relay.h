#pragma once
// SIGTERM and SIGHUP while the window is open. The program's own handlers only note such a
// signal and act at its next poll, but a poll asleep on SDL's event queue does not wake for a
// signal. So while a relay lives, each of the two signals the program handles goes to its
// handler and then to SDL's handler for SIGTERM, whose close event ends the sleep; the host
// treats that event as the close button, as the program's handlers do. A signal the program
// leaves at its default is SDL's (SIGTERM) or the system's (SIGHUP), as without a relay.
#include <csignal>

class signal_relay {
public:
    // Before SDL starts: lets SDL install its handler for SIGTERM.
    signal_relay();
    // Puts the program's handlers back, once SDL has stopped.
    ~signal_relay();
    signal_relay(const signal_relay&) = delete;
    signal_relay& operator=(const signal_relay&) = delete;

    // Once SDL has started: takes the two signals the program handles.
    void relay();
};
