/*
 * Generates sample programs from counters alone, with no random input, so the same argument gives
 * the same texts each time. The surfacing and native programs walk one raster and one height
 * function, and the compensated program wraps the arc program. The length argument is a target:
 * opening, row and closing texts can take the result a few past it.
 */
#include "sample_programs.h"

#include <cstdio>

namespace tolvex::samples {
namespace {

// Points of a raster over a surface: rows of 400 points, every other row backwards.
struct RasterPoint {
    size_t row;
    size_t column;
};

// Point 399 is column 399 of row 0 and point 400 is column 399 of row 1, so each row starts where
// the last one ended and no long return move appears.
RasterPoint raster_point(size_t n) {
    const size_t row = n / 400;
    return {row, row % 2 == 0 ? n % 400 : 399 - n % 400};
}

// The surface's height at a raster point, in thousandths of its unit below the top.
double surface_depth(RasterPoint p) {
    // A sawtooth from 0 to 1499: column 399 of row 0 gives 2793 % 1500 = 1293.
    return static_cast<double>((p.column * 7 + p.row * 13) % 1500);
}

// The format may hold up to three conversions, all for doubles; unused arguments are ignored. Text
// beyond 95 characters would be cut off.
std::string format_line(const char* format, double a, double b = 0.0, double c = 0.0) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

}  // namespace

// Returns the opening block and then as many points as asked for, lines + 1 texts in all.
std::vector<std::string> surfacing_program(size_t lines) {
    std::vector<std::string> program;
    program.reserve(lines + 1);
    program.emplace_back("G90 G01 F1200.\r");
    for (size_t n = 0; program.size() <= lines; ++n) {
        const RasterPoint p = raster_point(n);
        const double x = static_cast<double>(p.column) * 0.25;
        const double y = static_cast<double>(p.row) * 0.2;
        // Z runs from -2.000 to -0.501.
        const double z = -2.0 + 0.001 * surface_depth(p);
        program.push_back(format_line("X%.3f Y%.3f Z%.3f\r", x, y, z));
    }
    return program;
}

// Four blocks make one cycle: 10 along X, an arc, 10 along Y, an arc. Each cycle ends 14 further
// in both axes, and the arcs meet the lines without a corner. x and y hold the end of the last
// block, since the next one builds on them.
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

std::vector<std::string> compensated_program(size_t lines) {
    std::vector<std::string> program = arc_program(lines);
    // Goes in after the positioning block, which arc_program returns even for 0 lines, so this
    // position exists. The move runs along X, the direction of the first line of the zigzag.
    program.insert(program.begin() + 1, "G41 D1 G01 X0.5 Y0.\r");
    program.emplace_back("G40 G01 X0. Y0.\r");
    program.emplace_back("M30\r");
    return program;
}

std::vector<std::string> feed_every_block_program(size_t lines) {
    std::vector<std::string> program;
    program.reserve(lines);
    for (size_t n = 0; n < lines; ++n) {
        // The fraction is literal text after a whole number: n = 1234 gives X234.125. X changes on
        // every block while Y and the feed repeat.
        program.push_back(
            format_line("G01 X%.0f.125 Y-6.789 F600\r", static_cast<double>(n % 1000)));
    }
    return program;
}

std::vector<std::string> drilling_program(size_t lines) {
    std::vector<std::string> program;
    program.reserve(lines + 2);
    program.emplace_back("G90 G00 X0. Y0. Z5.\r");
    for (size_t n = 0; program.size() < lines; ++n) {
        const size_t row = n / 20;
        // Each row of 20 holes cancels the old cycle and sets its own; the lines after it give
        // positions only and rely on the cycle staying in force.
        if (n % 20 == 0) {
            program.emplace_back("G80\r");
            program.emplace_back(row % 2 == 0 ? "G99 G81 Z-3. R1. F300.\r"
                                              : "G98 G83 Z-5. R1. Q1. F200.\r");
        }
        program.push_back(format_line("X%.3f Y%.3f\r", static_cast<double>(n % 20) * 5.0,
                                      static_cast<double>(row % 50) * 5.0));
    }
    program.emplace_back("G80\r");
    return program;
}

// The raster of surfacing_program scaled by 100: steps of 25 and 20, with Z from -200 to -50.1.
std::vector<std::string> native_program(size_t commands) {
    std::vector<std::string> program;
    program.reserve(commands + 4);
    program.emplace_back("!PZ-100,500;\r");
    for (size_t n = 0; program.size() < commands; ++n) {
        const RasterPoint p = raster_point(n);
        const double x = static_cast<double>(p.column) * 25.0;
        const double y = static_cast<double>(p.row) * 20.0;
        const double z = -200.0 + 0.1 * surface_depth(p);
        // Settings go out before the first point of a row. Row 1, from n = 400, gets pen-down
        // level -101, Z speed 150 and dwell 20.
        if (n % 400 == 0) {
            program.push_back(
                format_line("!PZ%.0f,%.0f;\r", -100.0 - static_cast<double>(p.row % 5), 500.0));
            program.push_back(
                format_line("!VZ%.0f;\r", 100.0 + static_cast<double>(p.row % 3) * 50.0));
            program.push_back(p.row % 2 == 0 ? "!DW0;\r" : "!DW20;\r");
        }
        program.push_back(n % 2 == 0 ? format_line("!ZZ%.1f,%.1f,%.1f;\r", x, y, z)
                                     : format_line("!ZE X%.1f Y%.1f Z%.1f;\r", x, y, z));
    }
    return program;
}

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
        // Odd points are relative and even ones absolute, so drift from the relative steps is
        // corrected at the next point: row 0 starts with PR50,-3 and PA100,14. The size test can
        // cut a row short, but the pen-up and circle below still follow.
        for (size_t n = 1; n < 200 && program.size() < commands; ++n) {
            const double x = static_cast<double>(n) * 50.0;
            const double wave = static_cast<double>((n * 7 + row * 3) % 20);
            program.push_back(n % 2 == 0 ? format_line("PA%.0f,%.0f;\r", x, y + wave)
                                         : format_line("PR50,%.0f;\r", wave - 10.0));
        }
        program.emplace_back("PU;\r");
        program.emplace_back("CI100;\r");
    }
    return program;
}

}  // namespace tolvex::samples
