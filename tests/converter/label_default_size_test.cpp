// The size a label is drawn at when no size is given, through the exports. The font records'
// figures are centimetres (pitch 0.19 cm): a fixed-pitch body is 1.9 mm wide and the pitch over
// 0.75 high in two-letter labels, over 0.5 in one-letter ones; "SR" without values is 0.75 % and
// 1.5 % of the P1-P2 frame. "A" spans the whole 32 x 32 glyph body, so the box of its strokes is
// the body (machine coordinates, thousandths of a millimetre). The label state outlives a full
// reset, so each job starts with the defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "plotter_job.h"

namespace {

struct SizeCase {
    const char* name;
    int command_mode;  // parameter 2000: 0 one-letter, 1 two-letter
    std::vector<std::string> lines;
    double width;
    double height;
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) {
    return out << c.name;
}

struct Box {
    double min_x = 1e30;
    double max_x = -1e30;
    double min_y = 1e30;
    double max_y = -1e30;
};

Box bounds(const std::vector<Stroke>& runs) {
    Box box;
    for (const Stroke& run : runs) {
        for (const TracePoint& p : run) {
            box.min_x = std::min(box.min_x, p.x);
            box.max_x = std::max(box.max_x, p.x);
            box.min_y = std::min(box.min_y, p.y);
            box.max_y = std::max(box.max_y, p.y);
        }
    }
    return box;
}

constexpr double kPitch = 1900.0;  // 0.19 cm

class LabelBody : public testing::TestWithParam<SizeCase> {};

TEST_P(LabelBody, MeasuresTheDefaultSize) {
    const SizeCase& c = GetParam();

    const NativeJob job = run_native(c.command_mode, c.lines);

    ASSERT_EQ(job.error, 0);
    ASSERT_FALSE(job.runs.empty());
    const Box box = bounds(job.runs);
    // Targets are truncated toward zero: each end may lie one unit off.
    EXPECT_NEAR(box.max_x - box.min_x, c.width, 2);
    EXPECT_NEAR(box.max_y - box.min_y, c.height, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelBody,
    testing::Values(
        SizeCase{"TwoLetterWithoutASize", 1, {"IN;", "PA0,0;", "LBA\x03"}, kPitch, kPitch / 0.75},
        SizeCase{"SiWithoutValuesRestoresIt",
                 1,
                 {"IN;", "SI1,1;", "SI;", "PA0,0;", "LBA\x03"},
                 kPitch,
                 kPitch / 0.75},
        // The absolute size ignores the user scale.
        SizeCase{"UnderUserScaling",
                 1,
                 {"IN;", "SC0,100,0,100;", "PA0,0;", "LBA\x03"},
                 kPitch,
                 kPitch / 0.75},
        // A frame of 100 mm each way.
        SizeCase{"RelativeWithoutValues",
                 1,
                 {"IN;", "IP0,0,10000,10000;", "SR;", "PA0,0;", "LBA\x03"},
                 750,
                 1500},
        // One-letter text keeps the size the defaults took from the font record (the caret's
        // "IN" is a two-letter command) ...
        SizeCase{"OneLetterWithoutASize", 0, {"^IN;", "PA"}, kPitch, kPitch / 0.75},
        // ... until a shift inside a one-letter text takes it again, at the one-letter ratio.
        SizeCase{"OneLetterAfterAShift", 0, {"^IN;", "P\x0e", "PA"}, kPitch, kPitch / 0.5}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace
