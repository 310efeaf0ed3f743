/*
 * Checks how a machine's status replies turn into the status record, and what a poll sets off
 * besides. The golden cases alter a prepared 144-byte reply, pass it through a device stub and
 * look at the record after one poll. The other tests drive an emulator: they set a state,
 * position, event or fault, poll, and then compare the record, the log lines and the requests the
 * emulator noted. Settings must be in place before the poll that uses them, and the emulator's
 * records are cleared after the set-up wherever the exact list of requests matters.
 */
#include <cmath>
#include <functional>
#include <ostream>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "machine/ConverterApi.h"
#include "tests/machine/DevIoStub.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

// Writes byte by byte, so the result is little-endian on any host and the offset need not be
// aligned. The buffer must already reach to at + 3; nothing here grows it.
void PutLE32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

void PutLE16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A status reply as the machine would send it, and what the record must show.
struct GoldenCase {
    const char* name;
    std::function<void(Bytes&)> reply;
    // Goes to PollStatus and picks the position scale: 10 reads counts as thousandths, 1 as
    // hundredths.
    int coordSys;
    // Copied to dwCommandSet before the poll; it decides the scale of the lengths, hundredths for
    // 0 and thousandths for 1.
    int commandSet;
    // Takes the machine as well as the record, because the origin search flag and the status words
    // are kept in the machine.
    std::function<void(const MachineStatus&, TestMachine&)> expect;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoldenCase; a failure then shows the case's name instead of raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

// Byte offsets in the reply. Fields follow each other without padding: the feed takes 2 bytes at
// 24, so the 4-byte spindle speed starts at 26, which is not a multiple of four. The nine port
// words fill 64 to 81 and the overrides start right behind them.
constexpr std::size_t kFlags = 0, kCounts = 8, kFeed = 24, kSpindle = 26, kLengths = 30,
                      kFourth = 42, kPorts = 64, kOverrides = 82, kLoad = 88, kWords = 118;

// A ready machine with closed covers and a sensor in order; the cases change what they test.
Bytes ReadyReply() {
    Bytes b(144, 0);
    // The low four bits hold the state, here 6 for ready; the bits above them are clear, so the
    // machine neither moves nor works.
    PutLE32(b, kFlags, 6);
    PutLE16(b, kPorts + 0, 0x0080);
    PutLE16(b, kPorts + 8, 0x0100);
    // Overrides of 100 percent keep the floors for low values out of cases that test something
    // else.
    PutLE16(b, kOverrides + 0, 100);
    PutLE16(b, kOverrides + 2, 100);
    PutLE16(b, kOverrides + 4, 100);
    return b;
}

// States count from 1 and the flags from 0, so state 5 sets flags[4]. Zero gives a record without
// a flag, and the state must not exceed 10, the size of the array.
std::array<int, 10> OnlyState(int state) {
    std::array<int, 10> flags{};
    if (state > 0) {
        flags[state - 1] = 1;
    }
    return flags;
}

const GoldenCase kGolden[] = {
    {"OriginSearchWhileMoving",
     [](Bytes& b) {
         // 0x25 is state 5, the origin search, with bit 0x20 for moving.
         PutLE32(b, kFlags, 0x25);
         PutLE32(b, kLengths, 1234);
     },
     10, 0,
     [](const MachineStatus& s, TestMachine& m) {
         EXPECT_EQ(s.stateFlags, OnlyState(5));
         EXPECT_EQ(s.moving, 1);
         EXPECT_EQ(s.paused, 0);
         EXPECT_EQ(s.working, 0);
         // The reply does carry a length of 1234, but during this moving search the record must
         // show zeros.
         EXPECT_EQ(s.lengths, (std::array<double, 3>{0.0, 0.0, 0.0}));
         EXPECT_EQ(m.m_originSearch, 1);
     }},
    {"ReadyWorkingAndBusy", [](Bytes& b) { PutLE32(b, kFlags, 0x846); }, 10, 0,
     [](const MachineStatus& s, TestMachine&) {
         EXPECT_EQ(s.stateFlags, OnlyState(6));
         // 0x846 splits into state 6, 0x40 for the first condition bit and 0x800 for busy. With a
         // condition bit set and no motion, the machine counts as working.
         EXPECT_EQ(s.conditionBits, (std::array<int, 5>{1, 0, 0, 0, 0}));
         EXPECT_EQ(s.busy, 1);
         EXPECT_EQ(s.working, 1);
         EXPECT_EQ(s.moving, 0);
     }},
    {"ConditionBitsWhileMovingAreNotWorking", [](Bytes& b) { PutLE32(b, kFlags, 0x5E6); }, 10, 0,
     [](const MachineStatus& s, TestMachine&) {
         // The condition bits are bits 6 to 10 of the flags. 0x5E6 has 0x40, 0x80, 0x100 and 0x400
         // set but not 0x200, which leaves the fourth at 0; its 0x20 means moving, and that rules
         // out working.
         EXPECT_EQ(s.conditionBits, (std::array<int, 5>{1, 1, 1, 0, 1}));
         EXPECT_EQ(s.moving, 1);
         EXPECT_EQ(s.working, 0);
         EXPECT_EQ(s.busy, 0);
     }},
    {"StateSevenHasNoFlag", [](Bytes& b) { PutLE32(b, kFlags, 0x17); }, 10, 0,
     [](const MachineStatus& s, TestMachine&) {
         // 0x17 is state 7 with 0x10 for paused. State 7 has no entry of its own in the record, so
         // every flag stays clear.
         EXPECT_EQ(s.stateFlags, OnlyState(0));
         EXPECT_EQ(s.paused, 1);
     }},
    {"StateTen", [](Bytes& b) { PutLE32(b, kFlags, 0x0A); }, 10, 0,
     [](const MachineStatus& s, TestMachine&) { EXPECT_EQ(s.stateFlags, OnlyState(10)); }},
    {"ErrorStateWithoutErrorWord", [](Bytes& b) { PutLE32(b, kFlags, 0x09); }, 10, 0,
     [](const MachineStatus& s, TestMachine&) { EXPECT_EQ(s.stateFlags[8], 0); }},
    {"MachinePositions",
     [](Bytes& b) {
         PutLE32(b, kCounts + 0, 12345);
         PutLE32(b, kCounts + 4, static_cast<std::uint32_t>(-12345));
         PutLE32(b, kCounts + 8, 0);
         PutLE32(b, kCounts + 12, 9000);
     },
     10, 0,
     [](const MachineStatus& s, TestMachine&) {
         // Counts are thousandths, and the third decimal is cut off toward zero: 12345 gives 12.34
         // and -12345 gives -12.34, where rounding down would give -12.35.
         EXPECT_DOUBLE_EQ(s.x, 12.34);
         EXPECT_DOUBLE_EQ(s.y, -12.34);
         EXPECT_EQ(s.z, 0.0);
         // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs a check of its own.
         EXPECT_FALSE(std::signbit(s.z));
         EXPECT_DOUBLE_EQ(s.a, 9.0);
     }},
    {"NativeUserPositions",
     [](Bytes& b) {
         PutLE32(b, kCounts + 0, 12345);
         PutLE32(b, kCounts + 4, static_cast<std::uint32_t>(-5));
         PutLE32(b, kCounts + 8, static_cast<std::uint32_t>(-12345));
     },
     1, 0,
     [](const MachineStatus& s, TestMachine&) {
         // Native counts are hundredths with one decimal kept: 12345 is 123.45 and shows as 123.4.
         EXPECT_DOUBLE_EQ(s.x, 123.4);
         // -5 counts are -0.05, which the cut turns into zero; the sign must go with it, or a
         // display could show "-0.0".
         EXPECT_EQ(s.y, 0.0);
         EXPECT_FALSE(std::signbit(s.y));
         EXPECT_DOUBLE_EQ(s.z, -123.4);
     }},
    {"FeedAndUnalignedSpindle",
     [](Bytes& b) {
         PutLE16(b, kFeed, 1500);
         PutLE32(b, kSpindle, 0x00012345);
     },
     10, 0,
     [](const MachineStatus& s, TestMachine&) {
         EXPECT_EQ(s.feedSpeed, 1500.0);
         EXPECT_EQ(s.feedSpeedShown, 1500.0);
         // 74565 is 0x12345. The value needs more than 16 bits, so a read of only the low half
         // would give 0x2345 and fail.
         EXPECT_EQ(s.spindleSpeed, 74565);
     }},
    {"NegativeFeed", [](Bytes& b) { PutLE16(b, kFeed, static_cast<std::uint16_t>(-20)); }, 10, 0,
     [](const MachineStatus& s, TestMachine&) { EXPECT_EQ(s.feedSpeedShown, -20.0); }},
    {"LengthsInNativeMode",
     [](Bytes& b) {
         PutLE32(b, kLengths + 0, 1234);
         PutLE32(b, kLengths + 4, static_cast<std::uint32_t>(-500));
         PutLE32(b, kLengths + 8, 7);
         PutLE32(b, kFourth, 99);
     },
     10, 0,
     [](const MachineStatus& s, TestMachine&) {
         // The same 1234 gives 12.34 here and 1.234 under the NC command set, while the fourth
         // value is taken over unscaled.
         EXPECT_DOUBLE_EQ(s.lengths[0], 12.34);
         EXPECT_DOUBLE_EQ(s.lengths[1], -5.0);
         EXPECT_DOUBLE_EQ(s.lengths[2], 0.07);
         EXPECT_EQ(s.fourthValue, 99.0);
     }},
    {"LengthsInNcMode",
     [](Bytes& b) {
         PutLE32(b, kLengths + 0, 1234);
         PutLE32(b, kLengths + 4, static_cast<std::uint32_t>(-500));
         PutLE32(b, kLengths + 8, 7);
     },
     10, 1,
     [](const MachineStatus& s, TestMachine&) {
         EXPECT_DOUBLE_EQ(s.lengths[0], 1.234);
         EXPECT_DOUBLE_EQ(s.lengths[1], -0.5);
         EXPECT_DOUBLE_EQ(s.lengths[2], 0.007);
     }},
    {"OverridesOfZeroAreRaisedToTheirFloors",
     [](Bytes& b) {
         PutLE16(b, kOverrides + 0, 0);
         PutLE16(b, kOverrides + 2, 0);
         PutLE16(b, kOverrides + 4, 0);
     },
     10, 0,
     [](const MachineStatus& s, TestMachine&) {
         // The floors differ: 25 percent for the spindle, 10 for cutting and moving.
         EXPECT_EQ(s.spindleOverride, 25);
         EXPECT_EQ(s.cutOverride, 10);
         EXPECT_EQ(s.moveOverride, 10);
     }},
    {"OverridesAsReported",
     [](Bytes& b) {
         PutLE16(b, kOverrides + 0, 150);
         PutLE16(b, kOverrides + 2, 80);
         PutLE16(b, kOverrides + 4, 120);
     },
     10, 0,
     [](const MachineStatus& s, TestMachine&) {
         EXPECT_EQ(s.spindleOverride, 150);
         EXPECT_EQ(s.cutOverride, 80);
         EXPECT_EQ(s.moveOverride, 120);
     }},
    {"LoadOfHalf", [](Bytes& b) { PutLE16(b, kLoad, 64); }, 10, 0,
     [](const MachineStatus& s, TestMachine&) { EXPECT_EQ(s.loadLevel, 4); }},
    {"LoadAboveTheTop", [](Bytes& b) { PutLE16(b, kLoad, 200); }, 10, 0,
     [](const MachineStatus& s, TestMachine&) { EXPECT_EQ(s.loadLevel, 8); }},
    {"SmallLoadRoundsUp", [](Bytes& b) { PutLE16(b, kLoad, 15); }, 10, 0,
     [](const MachineStatus& s, TestMachine&) { EXPECT_EQ(s.loadLevel, 1); }},
    {"CoversOpenAndInterlock",
     [](Bytes& b) {
         PutLE16(b, kPorts + 0, 0x0160);
         PutLE16(b, kPorts + 8, 0x0000);
         // Byte 16 of the ports is word 8, the last one; the interlock follows from it.
         PutLE16(b, kPorts + 16, 0x0003);
     },
     10, 0,
     [](const MachineStatus& s, TestMachine&) {
         // A cover reads 2 when open and 3 when closed.
         EXPECT_EQ(s.spindleCover, 2);
         EXPECT_EQ(s.mainCover, 2);
         EXPECT_EQ(s.magazineCover, 2);
         EXPECT_EQ(s.airPressure, 1);
         EXPECT_EQ(s.toolSensorState, 4);
         EXPECT_EQ(s.interlock, 1);
         EXPECT_EQ(s.portWords[0], 0x0160);
         EXPECT_EQ(s.portWords[8], 0x0003);
     }},
    {"CoversClosed",
     [](Bytes& b) {
         // The word at offset 8 keeps the 0x0100 of the ready reply, so the sensor stays in order
         // and its state is 0.
         PutLE16(b, kPorts + 0, 0x00A0);
         PutLE16(b, kPorts + 2, 0x1234);
     },
     10, 0,
     [](const MachineStatus& s, TestMachine&) {
         EXPECT_EQ(s.spindleCover, 3);
         EXPECT_EQ(s.mainCover, 3);
         EXPECT_EQ(s.magazineCover, 3);
         EXPECT_EQ(s.airPressure, 0);
         EXPECT_EQ(s.toolSensorState, 0);
         EXPECT_EQ(s.interlock, 0);
         EXPECT_EQ(s.portWords[1], 0x1234);
     }},
    {"StatusWords",
     [](Bytes& b) {
         for (std::uint32_t i = 0; i < 6; ++i) {
             // Six different values, so that a swapped or shifted word would show up in one of the
             // two triples.
             PutLE32(b, kWords + 4 * i, 10 * (i + 1));
         }
     },
     10, 0,
     [](const MachineStatus&, TestMachine& m) {
         CCGBase::Triple first{}, second{};
         EXPECT_EQ(m.GetStatusWords(first, second), 0);
         EXPECT_EQ(first, (CCGBase::Triple{10, 20, 30}));
         EXPECT_EQ(second, (CCGBase::Triple{40, 50, 60}));
     }},
};

// Each case gets a fresh fixture, so the origin search flag of one cannot reach the next.
class GoldenReplyTest : public StubMachineTest, public ::testing::WithParamInterface<GoldenCase> {};

}  // namespace

TEST_P(GoldenReplyTest, FillsTheRecord) {
    const GoldenCase& c = GetParam();
    Bytes reply = ReadyReply();
    // The case runs on top of the ready reply and has to come before SetReply, which hands the
    // finished bytes to the stub.
    c.reply(reply);
    SetReply(reply);
    m_settings.dwCommandSet = c.commandSet;
    ASSERT_EQ(m_machine.PollStatus(&m_status, c.coordSys), 0);
    EXPECT_EQ(m_stub->readSlotValue, 4);
    EXPECT_EQ(m_stub->readSlotLength, 144u);
    EXPECT_EQ(m_status.connected, 1);
    c.expect(m_status, m_machine);
}

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(StatusReplies, GoldenReplyTest, ::testing::ValuesIn(kGolden),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A sequence of machine states, one poll each, and how often the origin search's follow-up
// must run.
struct OriginCase {
    // Must not be empty, since the test reads the last state to know whether a search is still
    // open.
    std::vector<unsigned> states;
    int followUps;
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    for (unsigned s : c.states) {
        *os << s << ' ';
    }
}

class OriginSearchTest : public EmulatorMachineTest,
                         public ::testing::WithParamInterface<OriginCase> {};

const QString kFollowUpLine = QStringLiteral("@ CCG770::MachineSetupAfterSearchOrigin:exit");

}  // namespace

TEST_P(OriginSearchTest, RunsTheFollowUpOnceEachTimeTheSearchEnds) {
    const OriginCase& c = GetParam();
    for (const unsigned state : c.states) {
        ASSERT_EQ(kt316emu_set_state(Printer(), state), 1);
        ASSERT_EQ(Poll(), 0);
    }
    // Requests 10 and 43 belong to the follow-up, and plain polls send neither, so their counts
    // equal the number of finished searches.
    EXPECT_EQ(CountRequests(10), c.followUps);
    EXPECT_EQ(CountRequests(43), c.followUps);
    EXPECT_EQ(m_log.Count(kFollowUpLine), c.followUps);
    EXPECT_EQ(m_machine.m_originSearch, c.states.back() == 5 ? 1 : 0);
}

// The search ends with the first poll that sees a state other than 5, even the error state 9; {5,
// 6, 5, 6} ends two searches, and {5, 5, 5} none yet.
INSTANTIATE_TEST_SUITE_P(States, OriginSearchTest,
                         ::testing::Values(OriginCase{{6, 6}, 0}, OriginCase{{5, 5, 5}, 0},
                                           OriginCase{{5, 6, 6}, 1},
                                           OriginCase{{6, 5, 5, 6, 6, 6}, 1},
                                           OriginCase{{5, 6, 5, 6}, 2}, OriginCase{{5, 9, 6}, 1}));

TEST_F(EmulatorMachineTest, TheOriginFollowUpSendsTheSettingsAgain) {
    m_settings.nOvrCutSpeed = 90;
    m_settings.nOvrMoveSpeed = 110;
    m_settings.nOvrSpindleRev = 120;
    ASSERT_EQ(kt316emu_set_state(Printer(), 5), 1);
    ASSERT_EQ(Poll(), 0);
    ASSERT_EQ(kt316emu_set_state(Printer(), 6), 1);
    // Drops the requests of the first poll, so that the list below starts with the poll that sees
    // the search end.
    kt316emu_clear_records();
    ASSERT_EQ(Poll(), 0);
    // The poll, the overrides, the spindle speed after a look whether the machine moves, the
    // user parameter blocks.
    EXPECT_EQ(RequestCodes(), (std::vector<int>{1, 10, 9, 8, 1, 11, 43, 45, 47}));
    EXPECT_EQ(LastPayload(10), LeWords({90}));
    EXPECT_EQ(LastPayload(9), LeWords({110}));
    EXPECT_EQ(LastPayload(8), LeWords({120}));
    // The spindle stood: 0 rpm, raised to the unit's minimum.
    EXPECT_EQ(LastPayload(11), LeWords({2, 5000}));
}

namespace {

struct SpindleOverrideCase {
    int overridePercent;
    int expectedRpm;
};

class OriginSpindleTest : public EmulatorMachineTest,
                          public ::testing::WithParamInterface<SpindleOverrideCase> {};

}  // namespace

// The spindle speed goes back to the commanded speed; an override of 0 or below counts as
// 100 instead of being divided by.
TEST_P(OriginSpindleTest, TakesTheRunningSpeedBackThroughTheOverride) {
    const SpindleOverrideCase c = GetParam();
    m_settings.nOvrSpindleRev = c.overridePercent;
    m_machine.TransactWords(11, {1, 6000});
    ASSERT_EQ(kt316emu_set_state(Printer(), 5), 1);
    ASSERT_EQ(Poll(), 0);
    // The expected values rest on this speed: 6000 rpm at 50 percent means a commanded 6000 * 100
    // / 50 = 12000.
    ASSERT_EQ(m_status.spindleSpeed, 6000);
    ASSERT_EQ(kt316emu_set_state(Printer(), 6), 1);
    ASSERT_EQ(Poll(), 0);
    // The override itself is sent as it was set, even 0 or -50; only the calculation of the speed
    // replaces it by 100.
    EXPECT_EQ(LastPayload(8), LeWords({c.overridePercent}));
    EXPECT_EQ(LastPayload(11), LeWords({2, c.expectedRpm}));
}

INSTANTIATE_TEST_SUITE_P(Overrides, OriginSpindleTest,
                         ::testing::Values(SpindleOverrideCase{100, 6000},
                                           SpindleOverrideCase{50, 12000},
                                           SpindleOverrideCase{0, 6000},
                                           SpindleOverrideCase{-50, 6000}));

TEST_F(EmulatorMachineTest, APanelEventIsAcknowledgedOnce) {
    ASSERT_EQ(Poll(), 0);
    ASSERT_EQ(kt316emu_add_panel_events(Printer(), 0x200), 1);
    kt316emu_clear_records();
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(m_log.Count(QStringLiteral("@ CCG770::GetAnyInfo:OriginSetByPanel")), 1);
    // The event makes the poll send the three user parameter requests, but not the overrides or
    // the spindle speed that follow an origin search.
    EXPECT_EQ(RequestCodes(), (std::vector<int>{1, 43, 45, 47}));
    EXPECT_EQ(m_machine.TakeStockerModify(), 0);

    // The next request announces the event to the machine, the one after it no more.
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(LastPayload(1), (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(LastPayload(1), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CountRequests(43), 1);
    EXPECT_EQ(m_log.Count(QStringLiteral("@ CCG770::GetAnyInfo:OriginSetByPanel")), 1);
}

TEST_F(EmulatorMachineTest, TwoPanelEventsInOneReplyAreHandledInOrder) {
    ASSERT_EQ(kt316emu_add_panel_events(Printer(), 0x10000 | 0x200), 1);
    ASSERT_EQ(Poll(), 0);
    const QStringList lines = m_log.Lines();
    // One reply can carry several event bits. The 0x200 event is handled before 0x10000, and each
    // sends the user parameter requests again, hence the counts of two.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("@ CCG770::GetAnyInfo:OriginSetByPanel"),
                                  QStringLiteral("@ CCG770::GetAnyInfo:StockerModify")}));
    EXPECT_EQ(CountRequests(43), 2);
    EXPECT_EQ(CountRequests(47), 2);
    EXPECT_EQ(m_machine.TakeStockerModify(), 1);
    // Taking the mark clears it, so one stocker event is reported to one caller only.
    EXPECT_EQ(m_machine.TakeStockerModify(), 0);
}

TEST_F(EmulatorMachineTest, TheToolSensorOriginEventIsLoggedByName) {
    ASSERT_EQ(kt316emu_add_panel_events(Printer(), 0x400), 1);
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(m_log.Lines(),
              QStringList{QStringLiteral("@ CCG770::GetAnyInfo:OriginSetByPanel(ToolSensor)")});
    EXPECT_EQ(CountRequests(45), 1);
}

TEST_F(EmulatorMachineTest, ADataSkipNotStartedByTheProgramEndsTheJob) {
    // Stands for a running job; state 8, the data skip, must then end it and raise the stop mark.
    m_machine.m_outputRunning = 1;
    ASSERT_EQ(kt316emu_set_state(Printer(), 8), 1);
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(m_status.stateFlags[7], 1);
    EXPECT_EQ(m_machine.m_stop, 1);
    EXPECT_EQ(m_machine.m_outputRunning, 0);
}

TEST_F(EmulatorMachineTest, PositionsComeInTheCoordinateSystemOfThePoll) {
    const std::int32_t counts[4] = {123450, -20000, 0, 45000};
    ASSERT_EQ(kt316emu_set_position(Printer(), counts), 1);
    ASSERT_EQ(Poll(10), 0);
    EXPECT_DOUBLE_EQ(m_status.x, 123.45);
    EXPECT_DOUBLE_EQ(m_status.y, -20.0);
    EXPECT_DOUBLE_EQ(m_status.a, 45.0);
    // Native user coordinates: the machine counts them in tens of counts.
    ASSERT_EQ(Poll(1), 0);
    // 123450 counts arrive as 12345 tens, which is 123.45 and is cut to one decimal.
    EXPECT_DOUBLE_EQ(m_status.x, 123.4);
    EXPECT_DOUBLE_EQ(m_status.y, -20.0);
}

TEST_F(EmulatorMachineTest, QueryMachineStatusKeepsThePanelsScale) {
    m_settings.eCoordSys = 1;
    m_machine.SetUnitScale(1);
    const std::int32_t counts[4] = {12345, 0, 0, 0};
    ASSERT_EQ(kt316emu_set_position(Printer(), counts), 1);
    MachineStatus scratch;
    EXPECT_EQ(m_machine.QueryMachineStatus(&scratch), 0);
    // Thousandths, although the settings and the scale were set to native: the query works in
    // machine coordinates for its own record.
    EXPECT_DOUBLE_EQ(scratch.x, 12.34);
    EXPECT_EQ(LastPayload(1)[0], 0);
    // The panel's next poll in native coordinates still uses the native scale.
    ASSERT_EQ(Poll(1), 0);
    // 12345 counts arrive as 1234 tens, 12.34, shown as 12.3. Had the query left its own scale
    // behind, the value would be ten times too small.
    EXPECT_DOUBLE_EQ(m_status.x, 12.3);
}

TEST_F(EmulatorMachineTest, AMachineMovingOnItsOwnIsMovedExternally) {
    ASSERT_EQ(kt316emu_set_timing(Printer(), 0, 100, 2), 1);
    // Starts the move by a bare request, so the panel knows nothing of it and its busy mark stays
    // clear.
    m_machine.TransactWords(15, {10000, 0, 0, 0, 600, 0});
    ASSERT_EQ(Poll(), 0);
    ASSERT_EQ(m_status.moving, 1);
    EXPECT_EQ(m_machine.IsMovedExternally(), 1);
    m_machine.SetPanelBusy(1);
    EXPECT_EQ(m_machine.IsMovedExternally(), 0);
}

namespace {

enum class Wait { kWhileMoving, kUntilReady, kWhileSkipping };

struct WaitCase {
    const char* name;
    Wait wait;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

int RunWait(TestMachine& m, Wait wait) {
    switch (wait) {
        case Wait::kWhileMoving:
            return m.WaitWhileMoving();
        case Wait::kUntilReady:
            return m.WaitUntilReady();
        case Wait::kWhileSkipping:
            return m.WaitWhileSkipping();
    }
    // Reached only by a value outside the enumeration. The tests expect 1 from a wait, so -1 would
    // fail them.
    return -1;
}

class WaitTest : public EmulatorMachineTest, public ::testing::WithParamInterface<WaitCase> {
protected:
    // Puts the machine in the condition the wait waits out, for as long as the test wants.
    void StartCondition(Wait wait, unsigned motionSteps) {
        ASSERT_EQ(kt316emu_set_timing(Printer(), 0, motionSteps, motionSteps), 1);
        switch (wait) {
            case Wait::kWhileMoving:
                m_machine.TransactWords(15, {100000, 0, 0, 0, 600, 0});
                break;
            case Wait::kUntilReady:
            case Wait::kWhileSkipping:
                // The machine skips the rest of a job for motionSteps status requests.
                m_machine.Transact(7, 0, 0, nullptr, 0);
                break;
        }
        // From here on the counted status requests are the wait's own.
        kt316emu_clear_records();
    }
};

const WaitCase kWaits[] = {{"WhileMoving", Wait::kWhileMoving},
                           {"UntilReady", Wait::kUntilReady},
                           {"WhileSkipping", Wait::kWhileSkipping}};

}  // namespace

// No panel timer runs inside the wait: the wait asks the machine itself until it is done.
TEST_P(WaitTest, QueriesTheMachineItselfUntilItIsDone) {
    StartCondition(GetParam().wait, 5);
    EXPECT_EQ(RunWait(m_machine, GetParam().wait), 1);
    // The motion lasts five status requests, so a wait that returned early would show fewer.
    EXPECT_GE(CountRequests(1), 5);
    EXPECT_EQ(m_status.moving, 0);
    EXPECT_EQ(m_status.stateFlags[7], 0);
    // The record ends in state 6, ready, which shows that the wait also refreshes the panel's
    // record.
    EXPECT_EQ(m_status.stateFlags[5], 1);
    EXPECT_EQ(m_machine.StopWaiting(), 0);
}

TEST_P(WaitTest, EndsWhenTheMachineIsUnpluggedMeanwhile) {
    // Far more steps than the wait can use up before call 40, so only the unplugging can end it.
    StartCondition(GetParam().wait, 1000000);
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 40), 1);
    EXPECT_EQ(RunWait(m_machine, GetParam().wait), 1);
    EXPECT_GT(CountRequests(1), 2);
    // The wait returns 1 after a loss just as after a normal end; StopWaiting is what tells the
    // two apart.
    EXPECT_EQ(m_machine.StopWaiting(), 1);
    EXPECT_EQ(m_status.connected, 0);
    EXPECT_TRUE(m_status.errorIds.contains(3001u));

    // Any wait after the loss ends at once.
    const std::size_t calls = kt316emu_call_count();
    EXPECT_EQ(RunWait(m_machine, GetParam().wait), 1);
    EXPECT_LE(kt316emu_call_count() - calls, 2u);
    EXPECT_EQ(Poll(), 3);
}

// The wait asks the machine no faster than the panel's poll would, and an error the program
// recorded before it is still in the record afterwards.
TEST_P(WaitTest, QueriesAtThePollsPaceAndKeepsRecordedErrors) {
    constexpr unsigned kParameterUndefinedId = 3307;
    StartCondition(GetParam().wait, 6);
    m_status.errorIds.append(kParameterUndefinedId);
    m_status.errorTexts.append(QStringLiteral("Parameter Undefined\r\n"));
    const std::int64_t start = m_clock.NowMs();
    RunWait(m_machine, GetParam().wait);
    const std::int64_t waited = m_clock.NowMs() - start;
    const int queries = CountRequests(1);
    ASSERT_GE(queries, 3);
    // n queries have n - 1 pauses of at least 100 ms between them, so three need 200 ms. With a
    // single query the bound would be 0 and prove nothing, hence the minimum above.
    EXPECT_GE(waited, (queries - 1) * 100);
    EXPECT_EQ(m_status.moving, 0);
    EXPECT_EQ(m_status.stateFlags[7], 0);
    EXPECT_TRUE(m_status.errorIds.contains(kParameterUndefinedId));
    EXPECT_TRUE(m_status.errorTexts.contains(QStringLiteral("Parameter Undefined\r\n")));
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitTest, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });
