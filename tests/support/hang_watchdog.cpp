/*
 * Aborts the test process from a second thread once a counter has stood still for longer than the
 * limit. The thread compares `ticks` with the value it last saw, and run options from watching()
 * raise the counter on each mouse poll. Those options point back to the watchdog, so it must
 * outlive the run.
 */
#include "tests/support/hang_watchdog.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Standard error as the test process started with it, for a test that captures its own.
const int first_stderr = dup(STDERR_FILENO);
}  // namespace

hang_watchdog::hang_watchdog(std::string what, std::chrono::seconds limit)
    : watcher([this, what = std::move(what), limit] {
          // Differs from the initial 0 ticks, so the first pass starts the clock.
          long seen = -1;
          auto last_change = std::chrono::steady_clock::now();
          while (!finished) {
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
              if (ticks != seen) {
                  seen = ticks;
                  last_change = std::chrono::steady_clock::now();
              } else if (std::chrono::steady_clock::now() - last_change > limit) {
                  dprintf(first_stderr, "no progress for %llds: %s; at event %zu\n",
                          static_cast<long long>(limit.count()), what.c_str(), headless::events_taken());
                  std::abort();
              }
          }
      }) {}

hang_watchdog::~hang_watchdog() {
    // Must precede the join, which would otherwise wait for a loop that never ends.
    finished = true;
    watcher.join();
}

headless::run_options hang_watchdog::watching(std::function<void()> also) {
    headless::run_options options;
    options.on_every_mouse_poll = [this, also = std::move(also)] {
        progress();
        if (also) also();
    };
    return options;
}
