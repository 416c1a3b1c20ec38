#pragma once
// Makes a test that would hang fail instead: when nothing calls progress() for `limit`, the
// test process ends with a message (a program stuck in a system call cannot be stopped more
// gently). Whole runs call progress() from every mouse poll.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/headless/headless.h"

class hang_watchdog {
public:
    explicit hang_watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(5));
    ~hang_watchdog();
    hang_watchdog(const hang_watchdog&) = delete;
    hang_watchdog& operator=(const hang_watchdog&) = delete;

    void progress() { ++ticks; }
    // Run options whose every mouse poll counts as progress, then runs `also`.
    headless::run_options watching(std::function<void()> also = {});

private:
    std::atomic<long> ticks{0};
    std::atomic<bool> finished{false};
    std::thread watcher;
};
