// Whole NC programs through the exports, as a client sends them: one line per convert call,
// the callback taking every command. Reports NC lines and commands per second, and heap
// allocations per line, which must stay 0 (the conversion uses no heap).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "convert_texts.h"
#include "tolvex.h"

namespace {

size_t commands = 0;
size_t command_bytes = 0;

void take_command(const char* command) {
    ++commands;
    command_bytes += std::strlen(command);
}

std::string format_line(const char* format, double a, double b, double c) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

// A 3D surfacing pass as CAM software writes it: raster lines in X, stepping over in Y, Z
// following the surface, every block a G01 with all three axes.
std::vector<std::string> surfacing_program(size_t lines) {
    std::vector<std::string> program;
    program.reserve(lines + 1);
    program.emplace_back("G90 G01 F1200.\r");
    for (size_t n = 0; program.size() <= lines; ++n) {
        const size_t row = n / 400;
        const size_t column = row % 2 == 0 ? n % 400 : 399 - n % 400;
        const double x = column * 0.25;
        const double y = row * 0.2;
        const double z = -2.0 + 0.001 * static_cast<double>((column * 7 + row * 13) % 1500);
        program.push_back(format_line("X%.3f Y%.3f Z%.3f\r", x, y, z));
    }
    return program;
}

// Corner-rounded zigzags: every other block an arc of radius 2 mm (quarter circles of 18
// moves), in both directions.
std::vector<std::string> arc_program(size_t lines) {
    std::vector<std::string> program;
    program.reserve(lines + 2);
    program.emplace_back("G90 G17 G01 X0. Y0. Z-1. F800.\r");
    double x = 0.0;
    double y = 0.0;
    for (size_t n = 0; program.size() <= lines; ++n) {
        switch (n % 4) {
            case 0:
                x += 10.0;
                program.push_back(format_line("G01 X%.3f Y%.3f Z%.3f\r", x, y, -1.0));
                break;
            case 1:  // up and round to the left, counter-clockwise about (x, y + 2)
                program.push_back(
                    format_line("G03 X%.3f Y%.3f I0. J%.3f\r", x + 2.0, y + 2.0, 2.0));
                x += 2.0;
                y += 2.0;
                break;
            case 2:
                y += 10.0;
                program.push_back(format_line("G01 X%.3f Y%.3f Z%.3f\r", x, y, -1.0));
                break;
            default:  // clockwise about (x + 2, y)
                program.push_back(
                    format_line("G02 X%.3f Y%.3f I2. J%.3f\r", x + 2.0, y + 2.0, 0.0));
                x += 2.0;
                y += 2.0;
                break;
        }
    }
    return program;
}

// The zigzag of arc_program under G41 with a 0.5 mm radius: every block is offset, joined to
// the next one at its corner, with sixteen blocks held for the look-ahead.
std::vector<std::string> compensated_program(size_t lines) {
    std::vector<std::string> program = arc_program(lines);
    program.insert(program.begin() + 1, "G41 D1 G01 X0.5 Y0.\r");
    program.emplace_back("G40 G01 X0. Y0.\r");
    program.emplace_back("M30\r");
    return program;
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
