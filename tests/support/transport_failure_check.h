#pragma once
// Runs `attempt`, which must fail with `failure` and a message holding `words`, in less than
// `within`: the shape of every fault test of the transports.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "cli/transports/transport.h"

template <typename attempt_type>
void expect_transport_failure(attempt_type attempt, transport_failure failure, const std::string& words,
                              std::chrono::milliseconds within) {
    const auto started = std::chrono::steady_clock::now();
    try {
        attempt();
        ADD_FAILURE() << "no failure; expected one saying '" << words << "'";
    } catch (const transport_error& error) {
        EXPECT_EQ(error.failure, failure) << error.what();
        EXPECT_NE(std::string(error.what()).find(words), std::string::npos) << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, within);
}
