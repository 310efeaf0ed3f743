// A native command file through the exports, one command per convert call as a client sends
// it: 3-D polylines and lettered moves along a surface, with the pen levels, the Z speed and the
// dwell changing between rows. Reports native commands and emitted commands per second, and heap
// allocations per command, which must stay 0.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "native_text_run.h"

namespace {

std::string format_line(const char* format, double a, double b, double c) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

// Coordinates in hundredths of a millimetre: rows of 400 points, every other point a
// lettered move, and the pen levels, speed and dwell set again at the start of each row.
std::vector<std::string> native_program(size_t commands) {
    std::vector<std::string> program;
    program.reserve(commands + 4);
    program.emplace_back("!PZ-100,500;\r");
    for (size_t n = 0; program.size() < commands; ++n) {
        const size_t row = n / 400;
        const size_t column = row % 2 == 0 ? n % 400 : 399 - n % 400;
        const double x = static_cast<double>(column) * 25.0;
        const double y = static_cast<double>(row) * 20.0;
        const double z = -200.0 + 0.1 * static_cast<double>((column * 7 + row * 13) % 1500);
        if (n % 400 == 0) {
            program.push_back(format_line("!PZ%.0f,%.0f;\r", -100.0 - row % 5, 500.0, 0.0));
            program.push_back(format_line("!VZ%.0f;\r", 100.0 + row % 3 * 50.0, 0.0, 0.0));
            program.push_back(row % 2 == 0 ? "!DW0;\r" : "!DW20;\r");
        }
        program.push_back(n % 2 == 0 ? format_line("!ZZ%.1f,%.1f,%.1f;\r", x, y, z)
                                     : format_line("!ZE X%.1f Y%.1f Z%.1f;\r", x, y, z));
    }
    return program;
}

void BM_NativeProgram(benchmark::State& state) {
    static const std::vector<std::string> program = native_program(500000);
    run_native_text(state, program, 2);
}
BENCHMARK(BM_NativeProgram)->Unit(benchmark::kMillisecond);

}  // namespace
