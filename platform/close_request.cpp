/*
 * Turns SIGHUP and SIGTERM into a flag that close_if_signalled acts on later, outside signal
 * context. The constructor saves the previous actions and the destructor restores them. The
 * handler pointer is shared, so two lifetimes must not overlap.
 */
#include "platform/close_request.h"

#include "platform/host.h"

namespace {

volatile std::sig_atomic_t signalled = 0;
void (*close_handler)() = nullptr;

extern "C" void note_signal(int) { signalled = 1; }

}  // namespace

close_request_handler::close_request_handler(void (*handler)()) {
    close_handler = handler;
    signalled = 0;
    struct sigaction noting {};
    noting.sa_handler = note_signal;
    sigemptyset(&noting.sa_mask);
    // Restartable system calls resume after the signal instead of failing with EINTR.
    noting.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &noting, &previous_hangup);
    sigaction(SIGTERM, &noting, &previous_terminate);
}

close_request_handler::~close_request_handler() {
    sigaction(SIGHUP, &previous_hangup, nullptr);
    sigaction(SIGTERM, &previous_terminate, nullptr);
    close_handler = nullptr;
}

void close_on_request() {
    if (close_handler) close_handler();
    host_exit(0);
}

void close_if_signalled() {
    if (!signalled) return;
    signalled = 0;
    close_on_request();
}
