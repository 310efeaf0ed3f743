// A two-letter plotter file through the exports, one command per convert call as a client sends
// it: rows of polylines with absolute and relative points, pen up and down between them, a
// circle at the end of each row and a dashed row every fourth. Reports plotter commands and
// emitted commands per second, and heap allocations per command, which must stay 0.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "native_text_run.h"
#include "sample_programs.h"

namespace {

using tolvex::samples::plotter_program;

void BM_PlotterProgram(benchmark::State& state) {
    static const std::vector<std::string> program = plotter_program(500000);
    run_native_text(state, program, 1);
}
BENCHMARK(BM_PlotterProgram)->Unit(benchmark::kMillisecond);

}  // namespace
