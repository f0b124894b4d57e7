// A contract suite runs one set of tests on every implementation of a facility that the build has:
// natively the portable stand-in (the recording fake, or for files the POSIX facility over a test
// folder), and under Wine that one and the real Win32 one beside it, so the two cannot drift apart.
#pragma once

#include <gtest/gtest.h>

#include <string>

// One implementation under test: the name its runs carry, and how to make a fresh one.
template <typename Subject, typename... Arguments>
struct Implementation {
    const char* name;
    Subject (*make)(Arguments...);
};

// Runs every test of the parameterised suite once for each implementation of the list.
#define RUN_CONTRACT_SUITE(Suite, implementations)                                                                     \
    INSTANTIATE_TEST_SUITE_P(All, Suite, ::testing::ValuesIn(implementations), [](const auto& info) {                  \
        return std::string(info.param.name);                                                                           \
    })
