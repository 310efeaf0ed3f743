#include "native_text_run.h"

#include <cstddef>
#include <cstring>

#include "heap_count.h"
#include "tolvex.h"

namespace {

size_t emitted = 0;

void take_command(const char* command) {
    ++emitted;
    benchmark::DoNotOptimize(std::strlen(command));
}

}  // namespace

void run_native_text(benchmark::State& state, const std::vector<std::string>& program,
                     int command_mode) {
    const int mode_before = TOLVEX_GetParameter(2000);
    TOLVEX_SetParameter(1008, 0);
    TOLVEX_SetParameter(2000, command_mode);
    TOLVEX_SetParameter(1006, 0);
    TOLVEX_SetCallback(&take_command);
    TOLVEX_Reset(2);
    emitted = 0;
    size_t commands = 0;
    size_t allocations_in_loop = 0;
    for (auto _ : state) {
        const size_t before = heap_allocations();
        for (const std::string& line : program) {
            TOLVEX_ExecConvert(line.c_str());
        }
        allocations_in_loop += heap_allocations() - before;
        commands += program.size();
    }
    TOLVEX_SetCallback(nullptr);
    TOLVEX_SetParameter(1008, 1);
    TOLVEX_SetParameter(2000, mode_before);
    state.counters["commands/s"] =
        benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
    state.counters["emitted/s"] =
        benchmark::Counter(static_cast<double>(emitted), benchmark::Counter::kIsRate);
    state.counters["allocs/command"] = static_cast<double>(allocations_in_loop) /
                                       static_cast<double>(commands == 0 ? 1 : commands);
}
