// Records per second through encoding, decoding and the callback.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "frame.h"
#include "records.h"
#include "tolvex.h"

namespace {

size_t text_bytes = 0;

void count_text(const char* command) {
    for (const char* p = command; *p != '\0'; ++p) {
        ++text_bytes;
    }
}

// A typical feed stretch: a speed record, then moves that change one to four axes.
void BM_RecordEncodeDecode(benchmark::State& state) {
    TOLVEX_SetCallback(&count_text);
    tolvex::record_reset(0, 0, 0, 0);
    int32_t step = 0;
    for (auto _ : state) {
        tolvex::output_call_begin();  // as each convert call does, so the cap never drops them
        tolvex::record_value(3, 1666667);
        tolvex::record_motion(step, 0, 0, 0);
        tolvex::record_motion(step, step * 2, 0, 0);
        tolvex::record_motion(step, step * 2, -step, 0);
        tolvex::record_motion(step + 1, step * 2 + 1, -step - 1, step * 1000);
        ++step;
    }
    benchmark::DoNotOptimize(text_bytes);
    state.SetItemsProcessed(state.iterations() * 5);
    TOLVEX_SetCallback(nullptr);
}
BENCHMARK(BM_RecordEncodeDecode);

}  // namespace
