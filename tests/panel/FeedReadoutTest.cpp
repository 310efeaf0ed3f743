#include <set>
#include <string>

#include <gtest/gtest.h>

#include <QTimer>

#include "app/PanelFormat.h"
#include "tests/machine/SimTestSupport.h"

namespace {

// The feed readout of the panel over the simulated machine on virtual time: what the machine
// reports, shown as the panel shows it in millimetres per minute.
class FeedReadoutTest : public SimNcJobTest {
protected:
    std::string Shown() {
        MachineStatus status;
        EXPECT_EQ(m_sim->GetSpindleState(&status), 0);
        return panel_format::Feed(status.feedSpeedShown, 0).toStdString();
    }
};

struct Reading {
    double speed;  // mm/min
    const char* shown;
};

// A jog reads the speed it runs at, and a machine at rest reads 0.
TEST_F(FeedReadoutTest, AJogReadsItsOwnSpeed) {
    const Reading jogs[] = {{100.0, "100"}, {10.0, "10"}, {3000.0, "3000"}, {1.0, "1"}, {0.0, "0"}};
    for (const Reading& jog : jogs) {
        ASSERT_EQ(m_sim->SetJogVelocity(jog.speed, 0.0, 0.0, 0.0, 0.0, 0.0), 0);
        Ticks(1);
        EXPECT_EQ(Shown(), jog.shown) << jog.speed;
    }
}

struct FeedCase {
    const char* fWord;
    const char* shown;
};

void PrintTo(const FeedCase& c, std::ostream* os) {
    *os << c.fWord;
}

class FeedMoveReadoutTest : public FeedReadoutTest,
                            public ::testing::WithParamInterface<FeedCase> {};

// A feed move of a program reads the feed the program gives, however the speed command carries
// it (F800. as 13.333 mm/s).
TEST_P(FeedMoveReadoutTest, ReadsTheFeedOfItsProgram) {
    const FeedCase& c = GetParam();
    m_sim->SetOutputFileList(
        {Write(QStringLiteral("feed.nc"), QByteArray("G90 G54 G01 X2. ") + c.fWord + "\n")}, 0);
    std::set<std::string> whileMoving;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Motion().moving) {
            whileMoving.insert(Shown());
        }
    });
    watch.start(0);
    EXPECT_EQ(m_sim->StartOutput(), 0);
    EXPECT_EQ(whileMoving, std::set<std::string>{c.shown});
}

INSTANTIATE_TEST_SUITE_P(Feeds, FeedMoveReadoutTest,
                         ::testing::Values(FeedCase{"F800.", "800"}, FeedCase{"F123.", "123"},
                                           FeedCase{"F7.", "7"}, FeedCase{"F123.4", "123"}));

}  // namespace
