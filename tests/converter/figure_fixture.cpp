#include "figure_fixture.h"

#include "line_types.h"
#include "move_layer.h"
#include "native_pen.h"
#include "pen_layer.h"
#include "polygons.h"
#include "recording_callback.h"
#include "tolvex.h"
#include "z_levels.h"

using namespace tolvex;

namespace {

size_t text_mark = 0;

int script_reals(float* values, int count) {
    if (script.empty()) {
        return 0;
    }
    const std::vector<float> group = script.front();
    script.pop_front();
    int n = 0;
    for (; n < count && n < static_cast<int>(group.size()); ++n) {
        values[n] = group[n];
    }
    return n;
}

int script_ints(int32_t* values, int count) {
    std::vector<float> reals(static_cast<size_t>(count));
    const int n = script_reals(reals.data(), count);
    for (int i = 0; i < n; ++i) {
        values[i] = static_cast<int32_t>(reals[i]);
    }
    return n;
}

}  // namespace

std::deque<std::vector<float>> script;
const NativeNumbers kScript{script_reals, script_ints};

void FigureTest::SetUp() {
    script.clear();
    install_recording_callback();
    TOLVEX_Reset(2);
    clear_recording();
    line_type_on_set(0);
    line_type_set(0);
    native_coord_mode_set(kCoordAbsolute);
    fill_type_set(0, 0.0f, 0.0f);
    fill_thickness_set(0.0f);
}

void FigureTest::TearDown() {
    line_type_on_set(0);
}

void FigureTest::lift_to(float x, float y) {
    pen_relative_set(0);
    pen_state_set(kPenUp);
    pen_move_to(x, y);
}

std::vector<std::vector<TracePoint>> FigureTest::strokes() {
    int32_t down = 0;
    int32_t up = 0;
    z_levels_get(&down, &up);
    return pen_down_runs(recorded_commands(), down);
}

std::vector<TracePoint> FigureTest::path() {
    return tool_path(recorded_commands());
}

void FigureTest::expect_visits(const std::vector<TracePoint>& expected,
                               const std::vector<TracePoint>& run) {
    constexpr double kTruncation = 2.0;
    ASSERT_EQ(expected.size(), run.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, run[i].x, kTruncation) << "point " << i;
        EXPECT_NEAR(expected[i].y, run[i].y, kTruncation) << "point " << i;
    }
}

bool FigureTest::error_flag() {
    return (TOLVEX_GetStatus() & STATUS_ERROR) != 0;
}

int FigureTest::error_code() {
    return TOLVEX_GetError();
}

void FigureTest::mark_texts() {
    text_mark = recorded_commands().size();
}

size_t FigureTest::texts_since_mark() {
    return recorded_commands().size() - text_mark;
}
