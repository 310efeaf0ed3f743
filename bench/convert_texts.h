// The timed loop of the converter benchmarks: every text of a program through the convert
// call once per iteration, as a client sends them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

struct ConvertedTexts {
    size_t texts = 0;
    size_t allocations = 0;  // heap allocations made inside the loop

    double AllocationsPerText() const {
        return static_cast<double>(allocations) / static_cast<double>(texts == 0 ? 1 : texts);
    }
};

ConvertedTexts convert_texts(benchmark::State& state, const std::vector<std::string>& program);
