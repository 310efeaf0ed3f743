// A fresh converter for the figure tests: a full reset with the recording callback, the pen up
// at a start point, and the strokes read back from every motion text since the reset.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pen_strokes.h"

class FigureTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new convert text that the next command reads its characters and values from.
    static void text(const char* convert_text);
    // Pen up, absolute, to (x, y): the figure starts there.
    static void lift_to(float x, float y);
    static std::vector<std::vector<TracePoint>> strokes();
    static std::vector<TracePoint> path();
    // The run visits exactly these points, in order, within the truncation of the targets.
    static void expect_visits(const std::vector<TracePoint>& expected,
                              const std::vector<TracePoint>& run);
    static bool error_flag();
    // TOLVEX_GetError's code.
    static int error_code();
    // How many texts came since the last mark_texts.
    static void mark_texts();
    static size_t texts_since_mark();
};
