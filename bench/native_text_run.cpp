/*
 * Sets the converter's parameters, runs the timed loop with a counting callback, then detaches it
 * and reports the rates.
 */
#include "native_text_run.h"

#include <cstddef>
#include <cstring>

#include "convert_texts.h"
#include "tolvex.h"

namespace {

// At file scope because the callback receives only the command text.
size_t emitted = 0;

void take_command(const char* command) {
    ++emitted;
    // Keeps the compiler from dropping the strlen, so each command's text is really read.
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
    // Zeroed after the reset, so that anything the reset emits is not counted.
    emitted = 0;
    const ConvertedTexts run = convert_texts(state, program);
    TOLVEX_SetCallback(nullptr);
    TOLVEX_SetParameter(1008, 1);
    TOLVEX_SetParameter(2000, mode_before);
    state.counters["commands/s"] =
        benchmark::Counter(static_cast<double>(run.texts), benchmark::Counter::kIsRate);
    // kIsRate divides the total by the elapsed time.
    state.counters["emitted/s"] =
        benchmark::Counter(static_cast<double>(emitted), benchmark::Counter::kIsRate);
    state.counters["allocs/command"] = run.AllocationsPerText();
}
