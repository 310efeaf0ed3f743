/*
 * Puts the converter into a known state for a figure test and turns the recorded command texts
 * back into points. SetUp resets and then empties the recording; a test places the pen with
 * lift_to, hands over characters with text and runs its command. strokes and path rebuild the
 * motion from the whole recording, so the move made by lift_to is part of what they read.
 */
#include "figure_fixture.h"

#include <vector>

#include "frame.h"
#include "input.h"
#include "line_types.h"
#include "move_layer.h"
#include "native_reader.h"
#include "pen_layer.h"
#include "polygons.h"
#include "recording_callback.h"
#include "tolvex.h"
#include "z_levels.h"

using namespace tolvex;

namespace {

// SetUp empties the recording but leaves this count, so a test calls mark_texts before
// texts_since_mark.
size_t text_mark = 0;

}  // namespace

void FigureTest::SetUp() {
    install_recording_callback();
    TOLVEX_Reset(2);
    // The full reset sends speed commands to the callback, so the clearing has to follow it.
    clear_recording();
    line_type_on_set(0);
    line_type_set(0);
    native_coordinate_mode_set(kNativeAbsolute);
    fill_type_set(0, 0.0f, 0.0f);
    fill_thickness_set(0.0f);
}

void FigureTest::TearDown() {
    line_type_on_set(0);
}

void FigureTest::text(const char* convert_text) {
    // As the native reader starts a call: on its own text, with nothing pushed back.
    input_pushback_reset();
    input_text_begin(convert_text);
}

void FigureTest::lift_to(float x, float y) {
    // Absolute mode and pen up come before the move; otherwise (x, y) could be taken as an offset
    // or drawn as a stroke.
    pen_relative_set(0);
    pen_state_set(kPenUp);
    pen_move_to(x, y);
}

std::vector<std::vector<TracePoint>> FigureTest::strokes() {
    int32_t down = 0;
    int32_t up = 0;
    z_levels_get(&down, &up);
    // Only the down height decides what counts as a stroke; the up height is fetched because the
    // call returns both.
    return pen_down_runs(recorded_commands(), down);
}

std::vector<TracePoint> FigureTest::path() {
    return tool_path(recorded_commands());
}

void FigureTest::expect_visits(const std::vector<TracePoint>& expected,
                               const std::vector<TracePoint>& run) {
    constexpr double kTruncation = 2.0;
    // Stops here on a different count, so run[i] below stays in range.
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
