#include "platform/sdl/signal_relay.h"

namespace {

struct sigaction program_terminate {}, program_hangup {}, sdl_terminate {};

bool handled(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void take(int signal);

extern "C" void pass_on(int signal) {
    const struct sigaction& program = signal == SIGTERM ? program_terminate : program_hangup;
    program.sa_handler(signal);
    // SDL's handler puts itself back for the signal it is given; this one goes back after it.
    sdl_terminate.sa_handler(SIGTERM);
    take(SIGTERM);
}

void take(int signal) {
    const struct sigaction& program = signal == SIGTERM ? program_terminate : program_hangup;
    if (!handled(program)) return;
    struct sigaction relaying {};
    relaying.sa_handler = pass_on;
    relaying.sa_mask = program.sa_mask;
    relaying.sa_flags = program.sa_flags;
    sigaction(signal, &relaying, nullptr);
}

}  // namespace

signal_relay::signal_relay() {
    sigaction(SIGTERM, nullptr, &program_terminate);
    sigaction(SIGHUP, nullptr, &program_hangup);
    if (handled(program_terminate)) std::signal(SIGTERM, SIG_DFL);
}

void signal_relay::relay() {
    sigaction(SIGTERM, nullptr, &sdl_terminate);
    if (!handled(sdl_terminate)) {
        // SDL was told to leave signals alone: the program's handler is all there is.
        if (handled(program_terminate)) sigaction(SIGTERM, &program_terminate, nullptr);
        return;
    }
    take(SIGTERM);
    take(SIGHUP);
}

signal_relay::~signal_relay() {
    if (handled(program_terminate)) sigaction(SIGTERM, &program_terminate, nullptr);
    if (handled(program_hangup)) sigaction(SIGHUP, &program_hangup, nullptr);
}
