// Waiting for what another thread or another process brings about: the condition is looked at
// again every few milliseconds until it holds, for a long while at most. The limit is no measure
// of speed, only the end of a test that would otherwise hang; a busy machine merely takes longer.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

inline ::testing::AssertionResult waitFor(const char* what, const std::function<bool()>& condition,
                                          std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return ::testing::AssertionFailure() << "waited " << limit.count() << " ms for " << what;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ::testing::AssertionSuccess();
}
