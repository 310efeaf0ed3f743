// Native figures and labels: strokes of a hatched fill per second (the scan-line fill walks
// every edge for every line), and label characters per second through the stroke font.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>

#include "curves.h"
#include "frame.h"
#include "labels.h"
#include "move_layer.h"
#include "pen_layer.h"
#include "polygons.h"
#include "tolvex.h"

namespace {

size_t text_bytes = 0;

void count_text(const char* command) {
    text_bytes += std::strlen(command);
}

// A 100 mm square hatched at 0.1 mm: 1000 strokes per fill.
void BM_HatchFill(benchmark::State& state) {
    TOLVEX_SetCallback(&count_text);
    tolvex::pen_relative_set(0);
    tolvex::pen_state_set(tolvex::kPenUp);
    tolvex::pen_move_to(0.0f, 0.0f);
    tolvex::poly_begin();
    tolvex::rect_abs(100000.0f, 100000.0f);
    tolvex::poly_end();
    tolvex::fill_type_set(tolvex::kFillHatch, 100.0f, 0.0f);
    for (auto _ : state) {
        tolvex::poly_fill();
    }
    benchmark::DoNotOptimize(text_bytes);
    state.SetItemsProcessed(state.iterations() * 1000);
    TOLVEX_SetCallback(nullptr);
}
BENCHMARK(BM_HatchFill);

// A 41-character line of text per label.
void BM_LabelCharacters(benchmark::State& state) {
    TOLVEX_SetCallback(&count_text);
    static const char kText[] = "THE QUICK BROWN FOX JUMPS OVER 0123456789\x03";
    for (auto _ : state) {
        tolvex::label_cr_clear();
        tolvex::input_text_begin(kText);
        tolvex::label_cmd_lb();
    }
    benchmark::DoNotOptimize(text_bytes);
    state.SetItemsProcessed(state.iterations() * (sizeof kText - 2));
    TOLVEX_SetCallback(nullptr);
}
BENCHMARK(BM_LabelCharacters);

}  // namespace
