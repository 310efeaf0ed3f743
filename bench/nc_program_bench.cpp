// Whole NC programs through the exports, as a client sends them: one line per convert call,
// the callback taking every command. Reports NC lines and commands per second, and heap
// allocations per line, which must stay 0 (the conversion uses no heap).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "convert_texts.h"
#include "sample_programs.h"
#include "tolvex.h"

namespace {

using namespace tolvex::samples;

size_t commands = 0;
size_t command_bytes = 0;

void take_command(const char* command) {
    ++commands;
    command_bytes += std::strlen(command);
}

void convert_program(benchmark::State& state, const std::vector<std::string>& program) {
    TOLVEX_SetParameter(1006, 0);
    TOLVEX_SetCallback(&take_command);
    TOLVEX_Reset(2);
    commands = 0;
    const ConvertedTexts run = convert_texts(state, program);
    TOLVEX_SetCallback(nullptr);
    benchmark::DoNotOptimize(command_bytes);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(run.texts), benchmark::Counter::kIsRate);
    state.counters["commands/s"] =
        benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
    state.counters["allocs/line"] = run.AllocationsPerText();
}

void BM_SurfacingProgram(benchmark::State& state) {
    static const std::vector<std::string> program = surfacing_program(500000);
    convert_program(state, program);
}
BENCHMARK(BM_SurfacingProgram)->Unit(benchmark::kMillisecond);

void BM_ArcProgram(benchmark::State& state) {
    static const std::vector<std::string> program = arc_program(100000);
    convert_program(state, program);
}
BENCHMARK(BM_ArcProgram)->Unit(benchmark::kMillisecond);

void BM_CompensatedProgram(benchmark::State& state) {
    static const std::vector<std::string> program = compensated_program(100000);
    const int32_t d1 = TOLVEX_GetParameter(3048);
    TOLVEX_SetParameter(3048, 500);
    convert_program(state, program);
    TOLVEX_SetParameter(3048, d1);
}
BENCHMARK(BM_CompensatedProgram)->Unit(benchmark::kMillisecond);

}  // namespace
