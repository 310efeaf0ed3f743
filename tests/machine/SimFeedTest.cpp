#include <cmath>

#include <gtest/gtest.h>

#include <QTimer>

#include "tests/machine/SimTestSupport.h"

namespace {

constexpr double kReso = 0.01;
// The converter's rapid speed with its default parameters, mm/min.
constexpr double kRapid = 7500.0;
constexpr std::int64_t kGiveUpMs = 120000;

// An NC job on the simulated machine on virtual time: how long the machine takes for a
// program that starts where the machine stands, and where it ends.
class SimFeedTest : public SimNcJobTest {
protected:
    void SetUp() override {
        SimNcJobTest::SetUp();
        PlaceAt(kG54Origin[0], kG54Origin[1], kG54Origin[2]);
    }

    // The virtual milliseconds the job of the program took.
    std::int64_t RunMs(const QByteArray& program) {
        m_sim->SetOutputFileList({Write(QStringLiteral("feed.nc"), program)}, 0);
        const std::int64_t start = m_clock.NowMs();
        // A move that never ends is a failure, not a hang: the job is cancelled long after it
        // should have ended.
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (m_clock.NowMs() - start > kGiveUpMs) {
                m_sim->CancelOutput();
            }
        });
        guard.start(0);
        EXPECT_EQ(m_sim->StartOutput(), 0);
        return m_clock.NowMs() - start;
    }

    void ExpectInG54(double x, double y, const char* what) {
        const CCGSimBase::Six at = Position();
        EXPECT_NEAR(at[0], kG54Origin[0] + x, kReso * 0.5) << what;
        EXPECT_NEAR(at[1], kG54Origin[1] + y, kReso * 0.5) << what;
    }
};

// Milliseconds a move of the length takes at the feed in mm/min.
double MoveMs(double length, double feed) {
    return length / feed * 60000.0;
}

// The job's own waits add at most a few ticks to a move's time.
constexpr double kSlackMs = 3 * CCGSimBase::kTickMs;

struct FeedCase {
    const char* fWord;
    double feed;  // mm/min; without a decimal point F counts thousandths
};

void PrintTo(const FeedCase& c, std::ostream* os) {
    *os << c.fWord;
}

class SimFeedTableTest : public SimFeedTest, public ::testing::WithParamInterface<FeedCase> {};

// Each feed moves the machine to its target in the time the feed gives, also a feed whose
// tick's step lies below the axes' resolution.
TEST_P(SimFeedTableTest, AMoveEndsAtItsTargetInTheTimeItsFeedGives) {
    const FeedCase& c = GetParam();
    // Six seconds of travel at the feed.
    const double length = c.feed / 10.0;
    const QByteArray program =
        "G90 G54 G01 X" + QByteArray::number(length, 'f', 3) + " " + c.fWord + "\n";
    const std::int64_t ms = RunMs(program);
    ExpectInG54(length, 0.0, c.fWord);
    EXPECT_GE(ms, MoveMs(length, c.feed) - kSlackMs) << c.fWord;
    EXPECT_LE(ms, MoveMs(length, c.feed) + kSlackMs) << c.fWord;
    EXPECT_EQ(Motion().moving, 0) << c.fWord;
}

INSTANTIATE_TEST_SUITE_P(Feeds, SimFeedTableTest,
                         ::testing::Values(FeedCase{"F0.3", 0.3}, FeedCase{"F300", 0.3},
                                           FeedCase{"F5.", 5.0}, FeedCase{"F5000", 5.0},
                                           FeedCase{"F600.", 600.0}, FeedCase{"F600", 0.6},
                                           FeedCase{"F600000", 600.0}));

// The slow feed of the report: a rapid, then 2 mm at 5 mm/min, 24 s.
TEST_F(SimFeedTest, ASlowFeedAfterARapidEnds) {
    const std::int64_t ms = RunMs("G90 G54 G00 X10. Y10. Z5.\nG01 X12. F5.\n");
    ExpectInG54(12.0, 10.0, "after the slow feed");
    EXPECT_GE(ms, MoveMs(2.0, 5.0));
}

// A job's slow feed never takes the jog's speed: after a high-speed jog the line still runs
// at its own feed.
TEST_F(SimFeedTest, AJobFeedNeverTakesTheJogSpeed) {
    m_sim->SetMoveSpeed(3000.0);
    const std::int64_t ms = RunMs("G90 G54 G01 X0.06 F600\n");
    ExpectInG54(0.06, 0.0, "after the feed");
    EXPECT_GE(ms, MoveMs(0.06, 0.6) - kSlackMs);
}

struct OverrideCase {
    const char* what;
    int cutting;
    int movement;
    const char* program;
    double length;
    double feed;  // before the override
    bool rapid;
};

void PrintTo(const OverrideCase& c, std::ostream* os) {
    *os << c.what;
}

class SimOverrideTest : public SimFeedTest, public ::testing::WithParamInterface<OverrideCase> {};

// Rapids follow the movement-speed override, feed moves the cutting-speed override.
TEST_P(SimOverrideTest, EachMoveTakesItsOwnOverride) {
    const OverrideCase& c = GetParam();
    m_sim->SetCutOverride(c.cutting);
    m_sim->SetMoveOverride(c.movement);
    const std::int64_t ms = RunMs(c.program);
    ExpectInG54(c.length, 0.0, c.what);
    const double percent = c.rapid ? c.movement : c.cutting;
    const double expected = MoveMs(c.length, c.feed * percent / 100.0);
    EXPECT_GE(ms, expected - kSlackMs) << c.what;
    EXPECT_LE(ms, expected + kSlackMs) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Overrides, SimOverrideTest,
    ::testing::Values(
        OverrideCase{"rapid, cutting 130", 130, 100, "G90 G54 G00 X400.\n", 400.0, kRapid, true},
        OverrideCase{"rapid, movement 50", 100, 50, "G90 G54 G00 X400.\n", 400.0, kRapid, true},
        OverrideCase{"feed, cutting 130", 130, 100, "G90 G54 G01 X13. F100.\n", 13.0, 100.0, false},
        OverrideCase{"feed, movement 50", 100, 50, "G90 G54 G01 X10. F100.\n", 10.0, 100.0,
                     false}));

}  // namespace
