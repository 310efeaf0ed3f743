// The compensation queue gathers the executing block and the blocks read ahead into linked
// segments: the link code of each segment names its own kind and the kind before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comp_queue.h"
#include "recording_callback.h"
#include "tolvex.h"

namespace {

using namespace tolvex;

class CompQueue : public testing::Test {
protected:
    void SetUp() override {
        d1_ = TOLVEX_GetParameter(3048);
        TOLVEX_SetParameter(3048, 3000);
        install_recording_callback();
        TOLVEX_Reset(2);
    }
    void TearDown() override {
        TOLVEX_SetParameter(3048, d1_);
        TOLVEX_Reset(2);
    }

    // Sixteen blocks: the first runs, and the queue holds what it gathered.
    static void convert_sixteen(const std::vector<std::string>& lines) {
        ASSERT_EQ(16u, lines.size());
        for (const std::string& line : lines) {
            TOLVEX_ExecConvert((line + "\r").c_str());
        }
    }

private:
    int d1_ = 0;
};

struct SegmentExpectation {
    uint8_t link_code;
    uint8_t motion_mode;
    float x, y, z;
};

TEST_F(CompQueue, LinksLinesAndArcsUpToAStillSegment) {
    convert_sixteen({"G41 D1 G01 X1. F600.", "X2.", "G02 X3. Y1. R1.", "G01 X4.", "G03 X5. Y2. R1.",
                     "G02 X6. Y3. R1.", "G01 Z-1.", "X7.", "M08", "X8.", "X8.", "X9.", "X10.",
                     "X11.", "X12.", "X13."});

    // The Z-only block and the block without axis words add no segment; the second X8. does
    // not move and ends the walk.
    const SegmentExpectation expected[] = {
        {1, 2, 1000, 0, 0},        {4, 2, 2000, 0, 0},        {5, 3, 3000, 1000, 0},
        {7, 2, 4000, 1000, 0},     {5, 4, 5000, 2000, 0},     {8, 3, 6000, 3000, 0},
        {7, 2, 7000, 3000, -1000}, {4, 2, 8000, 3000, -1000},
    };
    ASSERT_EQ(8, comp_segment_count());
    for (int32_t n = 0; n < 8; ++n) {
        const comp_segment& s = comp_segment_at(n);
        EXPECT_EQ(expected[n].link_code, s.link_code) << n;
        EXPECT_EQ(expected[n].motion_mode, s.motion_mode) << n;
        EXPECT_EQ(expected[n].x, s.x) << n;
        EXPECT_EQ(expected[n].y, s.y) << n;
        EXPECT_EQ(expected[n].z, s.z) << n;
        EXPECT_EQ(41, s.comp_code) << n;
        EXPECT_TRUE(comp_segment_is_absolute(s)) << n;
    }
    EXPECT_EQ(1000.0f, comp_segment_at(2).r);
    EXPECT_EQ(kLinkAfterLine, comp_segment_at(8).link_code);  // the open end

    // The compensation walks the chain one segment at a time.
    comp_read_forward();
    EXPECT_EQ(4, comp_segment_at(0).link_code);
    EXPECT_EQ(1, comp_segment_at(-1).link_code);
    EXPECT_EQ(5, comp_segment_at(1).link_code);
    comp_read_back();
    EXPECT_EQ(1, comp_segment_at(0).link_code);
}

TEST_F(CompQueue, ZOnlyFirstBlockEndsTheWalk) {
    convert_sixteen({"G41 D1 G01 Z-1.", "X1.", "X2.", "X3.", "X4.", "X5.", "X6.", "X7.", "X8.",
                     "X9.", "X10.", "X11.", "X12.", "X13.", "X14.", "X15."});

    ASSERT_EQ(1, comp_segment_count());
    EXPECT_EQ(kLinkNone, comp_segment_at(0).link_code);
    EXPECT_EQ(kLinkNone, comp_segment_at(1).link_code);
    EXPECT_EQ(-1000.0f, comp_segment_at(0).z);
    float x = 1.0f;
    float y = 1.0f;
    float z = 0.0f;
    comp_last_increment(&x, &y, &z);
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(0.0f, y);
    EXPECT_EQ(-1000.0f, z);
}

TEST_F(CompQueue, CancelVectorIsAnIncrementalLine) {
    std::vector<std::string> lines = {"G41 D1 G91 G01 X1."};
    for (int n = 0; n < 14; ++n) {
        lines.push_back("X1.");
    }
    lines.push_back("G40 I0.5 J-0.5 X5.");
    for (const std::string& line : lines) {
        TOLVEX_ExecConvert((line + "\r").c_str());
    }

    // The last compensated block gathered the G40 block behind it.
    ASSERT_EQ(2, comp_segment_count());
    const comp_segment& cancel = comp_segment_at(1);
    EXPECT_EQ(40, cancel.comp_code);
    EXPECT_EQ(4, cancel.link_code);
    EXPECT_FALSE(comp_segment_is_absolute(cancel));
    EXPECT_EQ(500.0f, cancel.x);
    EXPECT_EQ(-500.0f, cancel.y);
    EXPECT_EQ(0.0f, cancel.z);
}

}  // namespace
