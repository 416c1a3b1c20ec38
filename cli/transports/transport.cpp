#include "cli/transports/transport.h"

#include <algorithm>
#include <cstdio>

std::chrono::milliseconds deadline::remaining() const {
    // Rounded up, so that a wait of `remaining()` never ends before the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(at - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

std::string seconds_text(std::chrono::milliseconds timeout) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(timeout.count()) / 1000.0);
    return text;
}

