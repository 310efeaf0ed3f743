// One NC job through the built library's exports: parameters, a full reset, then one line per
// convert call. Lines starting with "#P id value" set a parameter and "#R mode" resets instead
// of converting. The commands of the first reset are not recorded. Parameters outlive a job;
// those a test's jobs set or write get their earlier values back when the test ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

using Texts = std::vector<std::string>;
using Parameters = std::vector<std::pair<int, int>>;

struct JobResult {
    Texts texts;
    int error = 0;  // TOLVEX_GetError when the error flag is set, else 0
};

JobResult run_job(const Parameters& parameters, const std::vector<std::string>& lines);

// The motion texts among texts.
size_t count_moves(const Texts& texts);
