// The training run of the profile-guided build: the sample programs through the nine exports
// of an instrumented converter, as a client sends them, so that the counts it leaves show the
// compiler the paths real jobs take.
#include <cstddef>
#include <string>
#include <vector>

#include "sample_programs.h"
#include "tolvex.h"

namespace {

size_t commands = 0;

void count_command(const char*) {
    ++commands;
}

// Parameter 1008, the input language.
constexpr int kNcCode = 1;
constexpr int kNativeText = 0;
// Parameter 2000, the native command mode: one-letter commands, two-letter plotter commands,
// or detected from the first command.
constexpr int kPlotterCommands = 1;
constexpr int kDetectedCommands = 2;

void convert(const std::vector<std::string>& program, int input_language, int command_mode = 0) {
    TOLVEX_SetParameter(1008, input_language);
    TOLVEX_SetParameter(2000, command_mode);
    TOLVEX_Reset(2);
    for (const std::string& text : program) {
        TOLVEX_ExecConvert(text.c_str());
    }
}

}  // namespace

int main() {
    using namespace tolvex::samples;
    TOLVEX_SetParameter(1006, 0);  // no spindle speed
    TOLVEX_SetCallback(&count_command);
    convert(surfacing_program(200000), kNcCode);
    convert(feed_every_block_program(100000), kNcCode);
    convert(arc_program(50000), kNcCode);
    TOLVEX_SetParameter(3048, 500);  // tool 1's radius, for the compensated program
    convert(compensated_program(50000), kNcCode);
    convert(drilling_program(20000), kNcCode);
    convert(native_program(200000), kNativeText, kDetectedCommands);
    convert(plotter_program(100000), kNativeText, kPlotterCommands);
    return commands > 0 ? 0 : 1;  // nothing converted: the profile would be worthless
}
