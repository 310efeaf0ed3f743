// NC blocks per second through the convert call: tokenizing, reading the words and passing
// the block through the queue.
#include <benchmark/benchmark.h>

#include "nc_block.h"
#include "pipeline.h"
#include "tolvex.h"

namespace {

float checksum = 0.0f;

void take_block(tolvex::nc_block& block) {
    checksum += block.x;
}

void BM_ConvertNcLine(benchmark::State& state) {
    const tolvex::NcBlockRunner previous = tolvex::nc_set_block_runner(&take_block);
    for (auto _ : state) {
        TOLVEX_ExecConvert("N120 G01 X12.345 Y-6.789 Z-0.5 F300. (finish pass)\r");
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations());
    tolvex::nc_set_block_runner(previous);
}
BENCHMARK(BM_ConvertNcLine);

}  // namespace
