// Runs a native command file through the exports, one command per convert call as a client
// sends it, and reports commands and emitted commands per second and heap allocations per
// command.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// command_mode: parameter 2000 (0 one-letter, 1 two-letter, 2 detected from the first command).
void run_native_text(benchmark::State& state, const std::vector<std::string>& program,
                     int command_mode);
