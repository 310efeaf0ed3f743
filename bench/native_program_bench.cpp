// A native command file through the exports, one command per convert call as a client sends
// it: 3-D polylines and lettered moves along a surface, with the pen levels, the Z speed and the
// dwell changing between rows. Reports native commands and emitted commands per second, and heap
// allocations per command, which must stay 0.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "native_text_run.h"
#include "sample_programs.h"

namespace {

using tolvex::samples::native_program;

void BM_NativeProgram(benchmark::State& state) {
    static const std::vector<std::string> program = native_program(500000);
    run_native_text(state, program, 2);
}
BENCHMARK(BM_NativeProgram)->Unit(benchmark::kMillisecond);

}  // namespace
