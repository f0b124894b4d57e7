// A program run as a fresh process for the benchmarks: timed from spawn to exit, its peak resident
// memory taken from the kernel, its standard output kept.
#pragma once

#include <string>
#include <vector>

struct SpawnedRun {
    double ms = 0;
    double peakMib = 0;
    std::string output;
};

// Runs the command, found on the PATH unless it names a file; ends the benchmark, saying so, when
// the program cannot be started or does not exit with 0.
SpawnedRun runSpawned(const std::vector<std::string>& command);

// The same command run `runs` times: the median and the least time, and the highest peak.
struct SpawnedRuns {
    double medianMs = 0;
    double minMs = 0;
    double peakMib = 0;
};

SpawnedRuns runSpawnedRepeatedly(const std::vector<std::string>& command, int runs);
