// A two-letter plotter file through the exports, one command per convert call as a client sends
// it: rows of polylines with absolute and relative points, pen up and down between them, a
// circle at the end of each row and a dashed row every fourth. Reports plotter commands and
// emitted commands per second, and heap allocations per command, which must stay 0.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "native_text_run.h"

namespace {

std::string format_line(const char* format, double a, double b) {
    char line[64];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

// Coordinates in plotter units (hundredths of a millimetre), rows of 200 points.
std::vector<std::string> plotter_program(size_t commands) {
    std::vector<std::string> program;
    program.reserve(commands + 8);
    program.emplace_back("IN;\r");
    program.emplace_back("SP1;\r");
    for (size_t row = 0; program.size() < commands; ++row) {
        const double y = static_cast<double>(row % 500) * 40.0;
        program.emplace_back(row % 4 == 0 ? "LT2,1,1;\r" : "LT;\r");
        program.push_back(format_line("PU%.0f,%.0f;\r", 0.0, y));
        program.emplace_back("PD;\r");
        for (size_t n = 1; n < 200 && program.size() < commands; ++n) {
            const double x = static_cast<double>(n) * 50.0;
            const double wave = static_cast<double>((n * 7 + row * 3) % 20);
            program.push_back(n % 2 == 0 ? format_line("PA%.0f,%.0f;\r", x, y + wave)
                                         : format_line("PR50,%.0f;\r", wave - 10.0, 0.0));
        }
        program.emplace_back("PU;\r");
        program.emplace_back("CI100;\r");
    }
    return program;
}

void BM_PlotterProgram(benchmark::State& state) {
    static const std::vector<std::string> program = plotter_program(500000);
    run_native_text(state, program, 1);
}
BENCHMARK(BM_PlotterProgram)->Unit(benchmark::kMillisecond);

}  // namespace
