#pragma once

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Reads the sizes of the benchmark's database ("--subscribers N" and the like), hands every
// other argument to Google Benchmark and runs the benchmarks.
inline int runBenchmarks(int argc, char **argv,
                         const std::vector<std::pair<std::string, int *>> &sizes)
{
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        bool taken = false;
        for (const auto &[flag, value] : sizes)
            if (argv[i] == flag && i + 1 < argc) {
                *value = std::atoi(argv[++i]);
                taken = true;
            }
        if (!taken)
            rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
