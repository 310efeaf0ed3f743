// Machine move segments per second: speed grouping, motion records and their texts.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>

#include "frame.h"
#include "move_layer.h"
#include "tolvex.h"

namespace {

size_t text_bytes = 0;

void count_text(const char* command) {
    text_bytes += std::strlen(command);
}

// A feed stretch broken by a rapid: the speed record comes back at every change of group.
void BM_MoveSegments(benchmark::State& state) {
    TOLVEX_SetCallback(&count_text);
    int32_t step = 0;
    for (auto _ : state) {
        tolvex::output_call_begin();  // as each convert call does, so the cap never drops them
        tolvex::move_xyz(step, step * 2, -step);
        tolvex::move_xyz(step + 5, step * 2, -step);
        tolvex::move_mode_override_set(tolvex::kModeTravel);
        tolvex::move_xyz(step + 5, step * 2 + 7, 1000);
        tolvex::move_mode_override_set(tolvex::kNoModeOverride);
        ++step;
    }
    benchmark::DoNotOptimize(text_bytes);
    state.SetItemsProcessed(state.iterations() * 3);
    TOLVEX_SetCallback(nullptr);
}
BENCHMARK(BM_MoveSegments);

}  // namespace
