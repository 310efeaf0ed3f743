// NC blocks through the exports of the built library, one table per behaviour: NC lines in,
// the exact command texts out (those of the job's first full reset left aside). With the
// default parameters the feed is 120 mm/min (2 mm/s) and the rapid speed 7500 mm/min
// (125 mm/s); the first segment after a reset always sends its speed.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "command_texts.h"
#include "nc_job.h"
#include "tolvex_library.h"

namespace {

struct JobCase {
    const char* name;
    Parameters parameters;
    std::vector<std::string> lines;
    Texts texts;
    int error = 0;  // TOLVEX_GetError at the end, 0 = no error
};

std::ostream& operator<<(std::ostream& out, const JobCase& c) {
    return out << c.name;
}

std::string job_name(const testing::TestParamInfo<JobCase>& info) {
    return info.param.name;
}

class NcJob : public testing::TestWithParam<JobCase> {};

TEST_P(NcJob, EmitsTheExpectedCommands) {
    const JobCase& c = GetParam();

    const JobResult result = run_job(c.parameters, c.lines);

    EXPECT_EQ(c.texts, result.texts);
    EXPECT_EQ(c.error, result.error);
}

// The steps of a block run in their fixed order: S, F and M before the executor, then the
// non-modal codes, work offset, length offset and motion, then the program stop and the cycle.
INSTANTIATE_TEST_SUITE_P(
    GroupOrder, NcJob,
    testing::Values(
        JobCase{"DwellBeforeTheWorkOffsetCode", {}, {"G04 P100 G55"}, {"!SL100;", "!CO55;"}},
        JobCase{"WorkOffsetBeforeTheMove",
                {{3013, 10000}},
                {"G55 G00 X0."},
                {"!CO55;", "!VZ125.000;", "!ZEX10000;"}},
        JobCase{"LengthOffsetBeforeTheMove",
                {{3068, 15000}},
                {"G43 H1 G00 Z0."},
                {"!VZ125.000;", "!ZEZ15000;"}},
        JobCase{"WorkOffsetCodeBeforeTheLengthOffsetMove",
                {{3068, 15000}},
                {"G56 G43 H1 Z5."},
                {"!CO56;", "!VZ125.000;", "!ZEZ20000;"}},
        JobCase{"SpeedAndSpindleBeforeTheDwell",
                {{1006, 0}},
                {"M03 S2000 G04 P10"},
                {"!RD2000;!MC1;", "!SL10;"}},
        JobCase{"ProgramStopAfterTheDwell", {}, {"M00 G04 P5"}, {"!SL5;", "!PS;"}},
        JobCase{
            "FeedBeforeTheMove", {}, {"G01 X1. F600."}, {"!VZ10.000;", "!VZ10.000;", "!ZEX1000;"}},
        JobCase{"DistanceModeBeforeTheMove",
                {},
                {"G91 G00 X1.", "X1."},
                {"!VZ125.000;", "!ZEX1000;", "!ZEX2000;"}},
        JobCase{"HolePositioningBeforeTheStopAndTheDrillingAfter",
                {},
                {"G00 Z5.", "G81 X1. Z-1. R1. F100. M00"},
                {"!VZ125.000;", "!ZEZ5000;", "!VZ1.667;", "!VZ125.000;", "!ZEX1000;", "!PS;",
                 "!ZEZ1000;", "!VZ1.667;", "!ZEZ-1000;", "!VZ125.000;", "!ZEZ5000;"}},
        JobCase{"MotionWordEndsTheCycle",
                {},
                {"G81 X1. Z-1. R1.", "G00 X5."},
                {"!VZ125.000;", "!ZEX1000;", "!ZEZ1000;", "!VZ2.000;", "!ZEZ-1000;", "!VZ125.000;",
                 "!ZEZ0;", "!ZEX5000;"}}),
    job_name);

// Mended faults: the move layer follows a position resynchronisation; an offset change keeps
// the tool where it is; G92 stores the sets without the length offset; spindle commands stay
// off while spindle control is off.
INSTANTIATE_TEST_SUITE_P(
    Mended, NcJob,
    testing::Values(
        JobCase{"ModeFourMoveToAnEqualTarget",
                {},
                {"G00 Z5.", "#P 4007 50000", "#R 4", "G00 Z5."},
                {"!VZ125.000;", "!ZEZ5000;", "!ZEZ5000;"}},
        JobCase{"ModeFourLastSentValues",
                {},
                {"G00 Z5.", "#P 4007 50000", "#R 4", "G01 X1."},
                {"!VZ125.000;", "!ZEZ5000;", "!VZ2.000;", "!ZEX1000;"}},
        JobCase{"ModeFourWithAWorkOffset",
                {{3009, 20000}},
                {"#P 4005 7000", "#P 4007 30000", "#R 4", "G91 G00 Z1.", "G90 X0."},
                {"!VZ125.000;", "!ZEZ31000;", "!ZEX0;"}},
        JobCase{"OffsetChangeKeepsTheToolWhereItIs",
                {},
                {"G10 L2 P1 X10.", "G10 L2 P2 X0.", "G91 G00 X1."},
                {"!VZ125.000;", "!ZEX1000;"}},
        JobCase{"G92SetsWithoutTheLengthOffsetForTheNextJob",
                {{3068, 15000}},
                {"G43 H1", "G92 Z0.", "#R 2", "G43 H1", "G00 Z0."},
                {"!VZ2.000;", "!VZ125.000;", "!VZ125.000;", "!ZEZ0;"}},
        JobCase{"G10ZOfASetUnderALengthOffset",
                {{3068, 15000}},
                {"G43 H1", "G10 L2 P1 Z2.", "G49", "G00 Z0."},
                {"!VZ125.000;", "!ZEZ2000;"}},
        JobCase{"SpindleControlOffStopsARunningSpindle", {{4000, 1}}, {"M03 S1000"}, {"!MC0;"}},
        JobCase{"SpindleControlOffKeepsAStoppedSpindleOff",
                {{4000, 1}, {1006, 0}},
                {"S1000", "M03"},
                {}},
        JobCase{"G86RestartsOnlyASpindleOfThisJob",
                {{1006, 0}},
                {"M03 S1000", "#P 1006 0", "#R 2", "G86 X1. Z-1. R1."},
                {"!RD1000;!MC1;", "!MC0;", "!VZ2.000;", "!VZ125.000;", "!VZ125.000;", "!ZEX1000;",
                 "!ZEZ1000;", "!VZ2.000;", "!ZEZ-1000;", "!VZ125.000;", "!ZEZ0;"}}),
    job_name);

// Parameter writes that reach the offsets while a job runs.
INSTANTIATE_TEST_SUITE_P(
    Notifiers, NcJob,
    testing::Values(
        JobCase{"CommonOffsetX", {}, {"#P 3001 5000", "G00 X0."}, {"!VZ125.000;", "!ZEX5000;"}},
        JobCase{"CommonOffsetZ", {}, {"#P 3003 -2000", "G00 Z0."}, {"!VZ125.000;", "!ZEZ-2000;"}},
        JobCase{
            "SelectedWorkOffset", {}, {"#P 3007 3000", "G00 X0."}, {"!VZ125.000;", "!ZEX3000;"}},
        JobCase{"OtherWorkOffsetTakenWhenSelected",
                {},
                {"#P 3037 4000", "G59", "G00 X0."},
                {"!CO59;", "!VZ125.000;", "!ZEX4000;"}},
        JobCase{"WorkOffsetZKeepsTheLengthOffset",
                {{3068, 15000}},
                {"G43 H1", "#P 3009 1000", "G00 Z0."},
                {"!VZ125.000;", "!ZEZ16000;"}}),
    job_name);

// Until the offset path is built, a compensated block runs on the programmed path; the queue
// holds sixteen blocks, and G40 or the end of the input drains it.
INSTANTIATE_TEST_SUITE_P(
    Compensation, NcJob,
    testing::Values(
        JobCase{"ZeroRadiusLeavesCompensationOff",
                {},
                {"G41 X1.", "G40 X2."},
                {"!VZ125.000;", "!ZEX1000;", "!ZEX2000;"}},
        // A refused block moves nothing.
        JobCase{"RefusedOutsideG17", {{3048, 3000}}, {"G18", "G41 D1 X1.", "G40"}, {}, 23},
        JobCase{"RefusedWhileActive",
                {{3048, 3000}},
                {"G41 D1 X1.", "G42 X2.", "G40 X3."},
                // on the offset path 3 mm left of the line; the G42 block stays
                // where it is, and G40 goes back to the line
                {"!VZ125.000;", "!ZEX1000Y3000;", "!ZEX3000Y0;"},
                23},
        JobCase{"PlaneChangeRefusedWhileActive",
                {{3048, 3000}},
                {"G41 D1 X1.", "G18", "G17", "G40 X2."},
                {"!VZ125.000;", "!ZEX1000;", "!ZEX2000;"},
                23},
        JobCase{"G40RefusedUnderAnArcMode", {}, {"G02 I0. J0.", "G40"}, {}, 23},
        JobCase{"HeldUntilTheInputEnds", {{3048, 3000}}, {"G41 D1 X1.", "X2.", "X3."}, {}},
        // The last line ends on its own offset end, 3 mm left of X3.
        JobCase{"EndOfInputRunsTheHeldBlocks",
                {{3048, 3000}},
                {"G41 D1 X1.", "X2.", "X3.", "#R 8"},
                {"!VZ125.000;", "!ZEX1000Y3000;", "!ZEX2000;", "!ZEX3000;"}},
        // Compensation is still in force: the next line waits for its look-ahead.
        JobCase{"LookAheadResumesAfterTheEndOfInput",
                {{3048, 3000}},
                {"G41 D1 X1.", "X2.", "#R 8", "X3."},
                {"!VZ125.000;", "!ZEX1000Y3000;", "!ZEX2000;"}},
        JobCase{"EndOfInputWithNothingHeld",
                {},
                {"G00 X1.", "#R 8", "#R 8"},
                {"!VZ125.000;", "!ZEX1000;"}},
        JobCase{"G53MoveUnderCompensationCarriesThePrefix",
                {{3048, 3000}},
                {"G41 D1 G00 X1.", "G53 X5.", "G40 X6."},
                {"!VZ125.000;", "!ZEX1000Y3000;", "G53!ZEX5000;", "!ZEX6000Y0;"}}),
    job_name);

// A letter without a number takes the token after it: a mistyped block records error 4 (22)
// and moves nothing, whatever number follows.
INSTANTIATE_TEST_SUITE_P(
    LetterWithoutNumber, NcJob,
    testing::Values(
        JobCase{"MotionBlockAxisWithoutNumber", {}, {"G01 X Y5."}, {}, 22},
        JobCase{"DWithoutNumber", {}, {"G01 D Y5."}, {}, 22},
        JobCase{"FWithoutNumber", {}, {"F X1."}, {}, 22},
        JobCase{"GWithoutNumber", {}, {"G X5."}, {}, 22},
        // F stays pending over the line end and takes the next line's Y.
        JobCase{"LetterLeftAtTheLineEnd", {}, {"X5. F", "Y7."}, {"!VZ125.000;", "!ZEX5000;"}, 22},
        JobCase{"TwoLettersThenANumber", {}, {"XY5"}, {}, 22},
        // The line end is not taken: the block ends there and the rest of the text
        // is dropped.
        JobCase{"LineEndAfterTheLetters", {}, {"G01 XY\r5."}, {}, 22}),
    job_name);

// The cancel ends the offset path at the programmed point, whether a four-axis move (G00, G01)
// or a three-axis one (a canned cycle's first move) meets it; the move itself then has nothing
// left but A. The path: 3 mm left of X1 and X2, the offset end over X2, then the cancel.
INSTANTIATE_TEST_SUITE_P(
    CancelFinish, NcJob,
    testing::Values(JobCase{"InTheG40Block",
                            {{3048, 3000}},
                            {"G41 D1 X1.", "X2.", "G40 X3."},
                            {"!VZ125.000;", "!ZEX1000Y3000;", "!ZEX2000;", "!ZEX3000Y0;"}},
                    JobCase{"ByTheNextMove",
                            {{3048, 3000}},
                            {"G41 D1 X1.", "X2.", "G40", "X3."},
                            {"!VZ125.000;", "!ZEX1000Y3000;", "!ZEX2000;", "!ZEX3000Y0;"}},
                    JobCase{"ByACannedCycle",
                            {{3048, 3000}},
                            {"G41 D1 X1.", "X2.", "G40", "G81 X3. Z-1. R1."},
                            {"!VZ125.000;", "!ZEX1000Y3000;", "!ZEX2000;", "!ZEX3000Y0;",
                             "!ZEZ1000;", "!VZ2.000;", "!ZEZ-1000;", "!VZ125.000;", "!ZEZ0;"}},
                    // The A word forces A into the next record, which is the finish's.
                    JobCase{"AMovesAfterTheFinish",
                            {{3048, 3000}},
                            {"G41 D1 X1.", "X2.", "G40 X3. A5."},
                            {"!VZ125.000;", "!ZEX1000Y3000;", "!ZEX2000;", "!ZEX3000Y0A0.000;",
                             "!ZEA5.000;"}}),
    job_name);

INSTANTIATE_TEST_SUITE_P(
    Cycles, NcJob,
    testing::Values(JobCase{"RepeatCountZeroDrillsNothing", {}, {"G81 X1. Z-1. R1. K0"}, {}},
                    JobCase{"BlockWithOnlyFDrillsNothing",
                            {},
                            {"G81 X1. Z-1. R1.", "F200."},
                            {"!VZ125.000;", "!ZEX1000;", "!ZEZ1000;", "!VZ2.000;", "!ZEZ-1000;",
                             "!VZ125.000;", "!ZEZ0;", "!VZ3.333;"}},
                    JobCase{"IncrementalLevels",
                            {},
                            {"G00 Z10.", "G91 G81 X5. Z-3. R-8."},
                            {"!VZ125.000;", "!ZEZ10000;", "!ZEX5000;", "!ZEZ2000;", "!VZ2.000;",
                             "!ZEZ-1000;", "!VZ125.000;", "!ZEZ10000;"}},
                    JobCase{"G86WithTheSpindleStopped",
                            {{1006, 0}},
                            {"G86 X1. Z-1. R1."},
                            {"!VZ125.000;", "!ZEX1000;", "!ZEZ1000;", "!VZ2.000;", "!ZEZ-1000;",
                             "!VZ125.000;", "!ZEZ0;"}},
                    JobCase{"G89DwellsAndFeedsOut",
                            {},
                            {"G89 X1. Z-1. R1. P200"},
                            {"!VZ125.000;", "!ZEX1000;", "!ZEZ1000;", "!VZ2.000;", "!ZEZ-1000;",
                             "!SL200;", "!ZEZ1000;", "!VZ125.000;", "!ZEZ0;"}},
                    JobCase{"G99KeepsTheLevelsForTheNextCycleCode",
                            {},
                            {"G99 G81 X1. Z-1. R2.", "G98 G81 X2."},
                            {"!VZ125.000;", "!ZEX1000;", "!ZEZ2000;", "!VZ2.000;", "!ZEZ-1000;",
                             "!VZ125.000;", "!ZEZ2000;", "!ZEX2000;", "!ZE;", "!VZ2.000;",
                             "!ZEZ-1000;", "!VZ125.000;", "!ZEZ0;"}}),
    job_name);

INSTANTIATE_TEST_SUITE_P(
    Refusals, NcJob,
    testing::Values(JobCase{"ToolChangeWithoutT", {}, {"M06"}, {}, 23},
                    JobCase{"ToolNumberAboveTheMagazine", {}, {"T9 M06"}, {}, 20},
                    // The refused block moves nothing.
                    JobCase{"ArcWordsInALine", {}, {"G01 X10. I5."}, {}, 23},
                    JobCase{"G39WithoutCompensation", {}, {"G39 I1."}, {}, 23},
                    // An R word refuses a compensated line and a corner: neither moves.
                    JobCase{"RadiusWordInACompensatedLine",
                            {{3048, 3000}},
                            {"G41 D1 X1. R2.", "G40 X2."},
                            {"!VZ125.000;", "!ZEX2000;"},
                            23},
                    JobCase{"RadiusWordInACorner",
                            {{3048, 2000}},
                            {"G01 X0. Y0. F600.", "G41 D1 X10.", "G39 I0. J-1. R1.", "Y-10.",
                             "G40 X20."},
                            {"!VZ10.000;", "!VZ10.000;", "!ZEX0Y0;", "!ZEX10000;",
                             "!ZEX12000Y-10000;", "!ZEX20000;"},
                            23},
                    JobCase{"G92UnderCompensation",
                            {{3048, 3000}},
                            {"G41 D1 X1.", "G92 X0.", "G40 X2."},
                            {"!VZ125.000;", "!ZEX1000;", "!ZEX2000;"},
                            23}),
    job_name);

// Arcs by their number of moves and their last move, which always lands on the end point.
struct ArcCase {
    const char* name;
    std::vector<std::string> lines;
    size_t moves;
    std::string last;
};

std::ostream& operator<<(std::ostream& out, const ArcCase& c) {
    return out << c.name;
}

class ArcSteps : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcSteps, MovesToTheEndPoint) {
    const JobResult result = run_job({}, GetParam().lines);

    EXPECT_EQ(0, result.error);
    EXPECT_EQ(GetParam().moves, count_moves(result.texts));
    if (GetParam().moves > 0) {
        EXPECT_EQ(GetParam().last, result.texts.back());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcSteps,
    testing::Values(
        // 360 / 5.0134 needs 72 steps: exactly 5 degrees each, 71 chords and the end.
        ArcCase{"Radius4000", {"G03 X0. Y0. I4. J0."}, 72, "!ZEX0Y0;"},
        ArcCase{"Radius3999", {"G02 X0. Y0. I3.999 J0."}, 72, "!ZEX0Y0;"},
        // The chord limit sqrt(6565.6128 / 100) = 8.103 degrees: 44 chords; the last one
        // already lies at X 0.
        ArcCase{"Radius100", {"G03 X0. Y0. I0.1 J0."}, 45, "!ZEY0;"},
        ArcCase{"ThreeQuarters", {"G03 X3. Y3. I3. J0."}, 54, "!ZEX3000Y3000;"},
        ArcCase{"FullCircleCounterClockwise", {"G03 X0. Y0. I3. J0."}, 72, "!ZEX0Y0;"},
        ArcCase{"DegenerateCentre", {"G02 X5. Y0. I0.01 J0.01"}, 1, "!ZEX5000Y0;"},
        ArcCase{"DegenerateCentreIncremental", {"G91 G02 X5. I0.005"}, 1, "!ZEX5000;"},
        ArcCase{"NoCentre", {"G03 Z-5. I0. J0."}, 0, ""},
        ArcCase{"SameAngleOtherPoint", {"G02 X-1. Y0. I3. J0."}, 1, "!ZEX-1000Y0;"},
        ArcCase{"RadiusFormBeyondTwoR", {"G02 X10. Y0. R2."}, 36, "!ZEX10000Y0;"},
        ArcCase{"RadiusBelowOneUnit", {"G02 X10. Y0. R0.0005"}, 4, "!ZEX10000;"},
        ArcCase{"RadiusFormNearTheStart", {"G02 X0.005 Y0. R5."}, 1, "!ZEX5Y0;"},
        ArcCase{"RadiusFormAtTheStart", {"G02 X0. Y0. R5."}, 0, ""}),
    [](const testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

// A helix in each plane: a full circle of radius 3 mm about the centre in the plane, the
// normal axis moving by equal parts of 100 over the 72 steps, the last move exactly on target.
struct HelixCase {
    const char* name;
    std::string line;
    int first_axis;  // X 0, Y 1, Z 2
    int second_axis;
    int linear_axis;
    long centre_first;
    long centre_second;
    std::string last;
};

std::ostream& operator<<(std::ostream& out, const HelixCase& c) {
    return out << c.name;
}

class Helix : public testing::TestWithParam<HelixCase> {};

TEST_P(Helix, LinearAxisMovesEvenlyOnTheCircle) {
    const HelixCase& c = GetParam();

    const JobResult result = run_job({}, {c.line});

    MachinePosition position;
    long step = 0;
    for (const std::string& text : result.texts) {
        if (!position.apply(text)) {
            continue;
        }
        ++step;
        EXPECT_EQ(-100 * step, position.axis[c.linear_axis]) << text;
        const double distance = std::hypot(position.axis[c.first_axis] - c.centre_first,
                                           position.axis[c.second_axis] - c.centre_second);
        EXPECT_NEAR(3000.0, distance, 2.0) << text;
    }
    EXPECT_EQ(72, step);
    EXPECT_EQ(c.last, result.texts.back());
}

INSTANTIATE_TEST_SUITE_P(
    Planes, Helix,
    testing::Values(
        HelixCase{"G17", "G17 G03 X0. Y0. Z-7.2 I3. J0.", 0, 1, 2, 3000, 0, "!ZEX0Y0Z-7200;"},
        HelixCase{"G18", "G18 G03 X0. Z0. Y-7.2 I3. K0.", 2, 0, 1, 0, 3000, "!ZEX0Y-7200Z0;"},
        HelixCase{"G19", "G19 G03 Y0. Z0. X-7.2 J3. K0.", 1, 2, 0, 3000, 0, "!ZEX-7200Y0Z0;"}),
    [](const testing::TestParamInfo<HelixCase>& info) { return std::string(info.param.name); });

TEST(Compensation, FirstBlockRunsWhenTheSixteenthIsRead) {
    std::vector<std::string> lines = {"#P 3048 3000", "G41 D1 G01 X1. F600."};
    for (int x = 2; x <= 15; ++x) {
        lines.push_back("X" + std::to_string(x) + ".");
    }

    EXPECT_TRUE(run_job({}, lines).texts.empty());

    lines.push_back("X16.");
    // The start-up ends 3 mm left of the next line's start.
    EXPECT_EQ((Texts{"!VZ10.000;", "!VZ10.000;", "!ZEX1000Y3000;"}), run_job({}, lines).texts);
}

// A repeat count above 9999 drills 9999 times: four moves a hole.
TEST(Cycles, RepeatCountHeldTo9999) {
    const JobResult result = run_job({}, {"G81 X1. Z-1. R1. K20000"});

    EXPECT_EQ(9999u * 4u, count_moves(result.texts));
}

TEST(Parameters, G92WritesTheShiftedSets) {
    run_job({}, {"G00 X12. Y3.", "G92 X0."});

    for (int set_x = 3007; set_x <= 3037; set_x += 6) {
        EXPECT_EQ(12000, tolvex().GetParameter(set_x)) << set_x;
        EXPECT_EQ(0, tolvex().GetParameter(set_x + 1)) << set_x + 1;
    }
}

TEST(Parameters, SelectedWorkOffsetAndLengthOffset) {
    run_job({{3069, 15000}}, {"G56", "G43 H2"});
    EXPECT_EQ(2, tolvex().GetParameter(4014));
    EXPECT_EQ(15000, tolvex().GetParameter(4016));

    run_job({}, {"G44 H2"});
    EXPECT_EQ(-15000, tolvex().GetParameter(4016));

    run_job({}, {"G43 H2", "G49"});
    EXPECT_EQ(0, tolvex().GetParameter(4016));
}

TEST(Parameters, SpindleSpeedFollowsTheSpindle) {
    run_job({{1006, 0}}, {"M03 S1000"});
    EXPECT_EQ(1000, tolvex().GetParameter(1006));

    run_job({}, {"M05"});
    EXPECT_EQ(0, tolvex().GetParameter(1006));
}

}  // namespace
