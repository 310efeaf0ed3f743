// The NC pipeline: one block per convert call, the look-ahead queue under compensation, the
// drain after G40, and the NC reset steps. A recording runner stands where the executor runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks.h"
#include "gcode_tables.h"
#include "nc_block.h"
#include "params.h"
#include "pipeline.h"
#include "recording_callback.h"
#include "tolvex.h"

namespace {

using namespace tolvex;

// A snapshot taken inside the runner: the block is copied because its record is reused later, and
// count and status are read there because both can differ once the convert call has returned.
struct RunRecord {
    nc_block block;
    int32_t queue_count;
    unsigned char status;
};

// Globals, since the runner is a plain function without a context argument; SetUp empties them so
// no test sees the blocks or the hook of the one before.
std::vector<RunRecord> runs;
NcBlockRunner on_run_extra = nullptr;

void record_run(nc_block& block) {
    runs.push_back({block, nc_queue_count(), TOLVEX_GetStatus()});
    // The hook comes after the snapshot, so whatever it changes shows only in later records.
    if (on_run_extra != nullptr) {
        on_run_extra(block);
    }
}

class Pipeline : public testing::Test {
protected:
    // Parameter 1008 at 1 selects NC text, 0 native text. The records are cleared last, so a test
    // counts only blocks from its own calls.
    void SetUp() override {
        TOLVEX_SetParameter(1008, 1);
        TOLVEX_Reset(2);
        previous_ = nc_set_block_runner(&record_run);
        runs.clear();
        on_run_extra = nullptr;
    }
    // One test switches a canned cycle on from its hook; clearing the code here keeps the next
    // test from starting in that cycle's letter set.
    void TearDown() override {
        nc_set_block_runner(previous_);
        nc_cycle_code_set(kNoCannedCycle);
    }

    static void convert(const std::string& text) { TOLVEX_ExecConvert(text.c_str()); }

    static bool queue_full_between_calls() { return (TOLVEX_GetStatus() & STATUS_QUEUE_FULL) != 0; }

    // G41 with a radius, then moves X1. ... X<n-1>., n blocks in all.
    static void compensated_blocks(int n) {
        convert("G41 D1 X0.\r");
        for (int i = 1; i < n; ++i) {
            std::string line = "X";
            line += std::to_string(i);
            line += ".\r";
            convert(line);
        }
    }

private:
    NcBlockRunner previous_ = nullptr;
};

TEST_F(Pipeline, OneBlockInRunsInTheSameCall) {
    convert("G01 X1.\r");

    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(kMotionG01, runs[0].block.code(kGroupMotion));
    // With a decimal point the value is in millimetres and is stored in thousandths: "X1." gives
    // 1000, while "X5" without a point stays 5.
    EXPECT_FLOAT_EQ(1000.0f, runs[0].block.x);
    EXPECT_EQ(0, nc_queue_count());
    EXPECT_FALSE(queue_full_between_calls());
}

TEST_F(Pipeline, QueueFullWhileTheBlockRuns) {
    convert("X1.\r");

    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(STATUS_QUEUE_FULL, runs[0].status & STATUS_QUEUE_FULL);
}

TEST_F(Pipeline, OnlyTheFirstLineOfATextIsConverted) {
    // Y2. is dropped, not kept for later: the second run comes from the next text and carries Z.
    convert("X1.\rY2.\r");
    convert("Z3.\r");

    ASSERT_EQ(2u, runs.size());
    EXPECT_TRUE(runs[0].block.has(kWordX));
    EXPECT_FALSE(runs[0].block.has(kWordY));
    EXPECT_TRUE(runs[1].block.has(kWordZ));
}

TEST_F(Pipeline, LineEndAfterAControlCharacterEndsTheBlock) {
    convert("X1.\t\rY2.\r");

    ASSERT_EQ(1u, runs.size());
    EXPECT_TRUE(runs[0].block.has(kWordX));
    EXPECT_FALSE(runs[0].block.has(kWordY));
}

TEST_F(Pipeline, TextWithoutLineEndIsOneBlock) {
    convert("X5");
    // An unclosed comment with no line end still yields a block of its own, and no error.
    convert("(open comment");

    ASSERT_EQ(2u, runs.size());
    EXPECT_FLOAT_EQ(5.0f, runs[0].block.x);
    EXPECT_EQ(0, TOLVEX_GetStatus() & STATUS_ERROR);
}

// A comment runs across line ends, so a comment left open in one text goes on in the next.
TEST_F(Pipeline, OpenCommentGoesOnInTheNextText) {
    // The first text runs as a block without words. The second starts inside the comment, so X6.
    // is swallowed up to the ")" and only Y7. counts.
    convert("(open\r");
    convert("X6.)Y7.\r");

    ASSERT_EQ(2u, runs.size());
    EXPECT_FALSE(runs[1].block.has(kWordX));
    EXPECT_FLOAT_EQ(7000.0f, runs[1].block.y);
}

// Sixteen records take the blocks in turn: the seventeenth block reuses the first record.
TEST_F(Pipeline, RetiredRecordKeepsNoWordForALaterBlock) {
    for (int i = 0; i < 16; ++i) {
        convert("X1. M03 G01\r");
    }
    // Only Y is given, so an X, M03 or G01 found in this block could only be left over from the
    // record's first use.
    convert("Y2.\r");

    ASSERT_EQ(17u, runs.size());
    const nc_block& last = runs.back().block;
    EXPECT_FALSE(last.has(kWordX));
    EXPECT_FALSE(last.has(kWordM));
    EXPECT_FALSE(last.m_flag(kMFlagSpindleOn));
    EXPECT_EQ(0, last.code(kGroupMotion));
    EXPECT_TRUE(last.has(kWordY));
}

TEST_F(Pipeline, BlockWithErrorsStillRuns) {
    EXPECT_EQ(1, TOLVEX_ExecConvert("G100 X1.\r"));

    ASSERT_EQ(1u, runs.size());
    EXPECT_TRUE(runs[0].block.has(kWordX));
    EXPECT_EQ(23, TOLVEX_GetError());
}

TEST_F(Pipeline, CompensationHoldsFifteenBlocks) {
    compensated_blocks(15);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(15, nc_queue_count());
    EXPECT_FALSE(queue_full_between_calls());

    // The sixteenth block releases the oldest, the G41 one. The count is 16 while it runs, as the
    // running block is still queued, and 15 again once it is retired.
    convert("X15.\r");

    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(41, runs[0].block.code(kGroupCompensation));
    EXPECT_EQ(16, runs[0].queue_count);
    EXPECT_EQ(15, nc_queue_count());
    EXPECT_FALSE(queue_full_between_calls());

    convert("X16.\r");

    ASSERT_EQ(2u, runs.size());
    EXPECT_FLOAT_EQ(1000.0f, runs[1].block.x);
}

TEST_F(Pipeline, RunnerSeesTheBlocksReadAhead) {
    // Index 1 is the running block, X0., so index 2 holds X1. and index 16 the newest, X15.
    on_run_extra = [](nc_block&) {
        EXPECT_FLOAT_EQ(1000.0f, nc_queued_block(2).x);
        EXPECT_FLOAT_EQ(15000.0f, nc_queued_block(16).x);
        EXPECT_EQ(&nc_current_block(), &nc_queued_block(1));
    };

    compensated_blocks(16);

    ASSERT_EQ(1u, runs.size());
}

TEST_F(Pipeline, G40DrainsEveryHeldBlockInTheSameCall) {
    // Blocks 16 and 17 each release one, so X0. and X1. have run and X2. to X16. are held. G40
    // makes sixteen to drain; the loop checks runs 2 to 16, where the index equals the X value in
    // millimetres, and leaves out the G40 block at the end.
    compensated_blocks(17);
    ASSERT_EQ(2u, runs.size());

    convert("G40 X0.\r");

    ASSERT_EQ(2u + 16u, runs.size());
    for (size_t i = 2; i + 1 < runs.size(); ++i) {
        EXPECT_FLOAT_EQ(static_cast<float>(i) * 1000.0f, runs[i].block.x) << i;
    }
    EXPECT_EQ(40, runs.back().block.code(kGroupCompensation));
    EXPECT_EQ(0, nc_queue_count());

    convert("X1.\r");
    EXPECT_EQ(2u + 16u + 1u, runs.size());
}

TEST_F(Pipeline, FullResetDiscardsHeldBlocks) {
    compensated_blocks(5);

    TOLVEX_Reset(2);
    // Running at once shows that the reset also ended compensation; otherwise this block would be
    // held.
    convert("X1.\r");

    ASSERT_EQ(1u, runs.size());
    EXPECT_FALSE(runs[0].block.has(kWordD));
}

TEST_F(Pipeline, ActiveCycleStartsTheNextBlockWithItsLetterSet) {
    on_run_extra = [](nc_block&) { nc_cycle_code_set(81); };
    convert("G81 Z-1.\r");
    // This hook fires only after the first Q5. has been read, so that block still gets the cycle's
    // Q and the one after it does not.
    on_run_extra = [](nc_block&) { nc_cycle_code_set(kNoCannedCycle); };
    convert("Q5.\r");
    convert("Q5.\r");

    ASSERT_EQ(3u, runs.size());
    EXPECT_FLOAT_EQ(5000.0f, runs[1].block.cycle_q);
    EXPECT_FALSE(runs[2].block.has(kWordCycleQ));
}

TEST_F(Pipeline, WithoutARunnerBlocksAreRetired) {
    nc_set_block_runner(nullptr);

    convert("X1.\r");

    EXPECT_EQ(0, nc_queue_count());
    nc_set_block_runner(&record_run);
}

TEST_F(Pipeline, NativeTextRunsNoNcReader) {
    TOLVEX_SetParameter(1008, 0);
    TOLVEX_Reset(2);

    convert("X1.\r");

    EXPECT_TRUE(runs.empty());
    TOLVEX_SetParameter(1008, 1);
}

TEST_F(Pipeline, ResetTakesTheStartToolAndClearsTheOffsetSelection) {
    // Nonzero values go in first, so the zeros read back can only come from the reset.
    TOLVEX_SetParameter(4013, 5);
    TOLVEX_SetParameter(4014, 3);
    TOLVEX_SetParameter(4016, 77);

    TOLVEX_Reset(2);

    EXPECT_EQ(5, nc_current_tool());
    EXPECT_EQ(0, TOLVEX_GetParameter(4014));
    EXPECT_EQ(0, TOLVEX_GetParameter(4016));
}

TEST_F(Pipeline, ResetIgnoresAStartToolOutsideTheMagazine) {
    // The tool number falls back to 0; it is not clamped to the highest tool.
    TOLVEX_SetParameter(4013, 9);

    TOLVEX_Reset(2);

    EXPECT_EQ(0, nc_current_tool());
}

TEST_F(Pipeline, ResetReturnsToMillimetres) {
    nc_units_set(0);
    nc_motion_mode_set(kMotionG02);

    TOLVEX_Reset(2);

    EXPECT_TRUE(nc_units_is_mm());
    EXPECT_EQ(kMotionG00, nc_motion_mode());
}

}  // namespace
