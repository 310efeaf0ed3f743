// Native figures and labels: strokes of a hatched fill per second (each scan line looks at the
// edges it can cross), and label characters per second through the stroke font; and the time of
// one line that asks for more than a call may emit.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "curves.h"
#include "frame.h"
#include "labels.h"
#include "move_layer.h"
#include "numeric.h"
#include "pen_layer.h"
#include "polygons.h"
#include "tolvex.h"

namespace {

size_t text_bytes = 0;

void count_text(const char* command) {
    text_bytes += std::strlen(command);
}

// Starts a polygon at (x, y), pen up and absolute; the figure's points follow.
void polygon_from(float x, float y) {
    TOLVEX_SetCallback(&count_text);
    tolvex::pen_relative_set(0);
    tolvex::pen_state_set(tolvex::kPenUp);
    tolvex::pen_move_to(x, y);
    tolvex::poly_begin();
}

// Hatches the recorded polygon at 0.1 mm once per iteration: `strokes` strokes per fill.
void hatch_fills(benchmark::State& state, int64_t strokes) {
    tolvex::poly_end();
    tolvex::fill_type_set(tolvex::kFillHatch, 100.0f, 0.0f);
    for (auto _ : state) {
        tolvex::output_call_begin();  // as each convert call does, so the cap never drops them
        tolvex::poly_fill();
    }
    benchmark::DoNotOptimize(text_bytes);
    state.SetItemsProcessed(state.iterations() * strokes);
    TOLVEX_SetCallback(nullptr);
}

// A 100 mm square: 1000 strokes per fill.
void BM_HatchFill(benchmark::State& state) {
    polygon_from(0.0f, 0.0f);
    tolvex::rect_abs(100000.0f, 100000.0f);
    hatch_fills(state, 1000);
}
BENCHMARK(BM_HatchFill);

// A round polygon of 360 edges, 100 mm across: 1000 strokes per fill, each line crossing two of
// the edges.
void BM_HatchFillOfARoundPolygon(benchmark::State& state) {
    constexpr float kRadius = 50000.0f;
    polygon_from(kRadius, 0.0f);
    for (int degree = 1; degree < 360; ++degree) {
        float sine = 0.0f;
        float cosine = 0.0f;
        tolvex::sin_cos_deg(static_cast<float>(degree), &sine, &cosine);
        tolvex::pen_move_to(kRadius * cosine, kRadius * sine);
    }
    hatch_fills(state, 1000);
}
BENCHMARK(BM_HatchFillOfARoundPolygon);

// "X1,0,8388607;" in command mode 1: eight million ticks asked for, cut at the call's million
// commands. The time of the whole line.
void BM_LineAtTheCap(benchmark::State& state) {
    const int language_before = TOLVEX_GetParameter(1008);
    const int mode_before = TOLVEX_GetParameter(2000);
    TOLVEX_SetParameter(1008, 0);
    TOLVEX_SetParameter(2000, 0);
    TOLVEX_Reset(2);
    TOLVEX_SetCallback(&count_text);
    for (auto _ : state) {
        TOLVEX_ExecConvert("X1,0,8388607;\r");
        TOLVEX_ClearError();
    }
    benchmark::DoNotOptimize(text_bytes);
    TOLVEX_SetCallback(nullptr);
    TOLVEX_SetParameter(1008, language_before);
    TOLVEX_SetParameter(2000, mode_before);
    TOLVEX_Reset(2);
}
BENCHMARK(BM_LineAtTheCap)->Unit(benchmark::kMillisecond);

// A 41-character line of text per label.
void BM_LabelCharacters(benchmark::State& state) {
    TOLVEX_SetCallback(&count_text);
    static const char kText[] = "THE QUICK BROWN FOX JUMPS OVER 0123456789\x03";
    for (auto _ : state) {
        tolvex::output_call_begin();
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
