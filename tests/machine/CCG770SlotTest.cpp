#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include <QTimer>

#include "machine/ByteAccess.h"
#include "machine/SlotProtocol.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

constexpr int kNoResponseId = 3001;

Bytes Concat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// One operation and the request it must write.
struct OperationCase {
    const char* name;
    std::function<void(TestMachine&, MachineStatus&)> run;
    int code;
    Bytes payload;
};

void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << c.name;
}

const OperationCase kOperations[] = {
    {"FirstStatusQueryAnnouncesTheEventWord",
     [](TestMachine& m, MachineStatus& s) { m.QueryStatus(&s, 1); },
     1,
     {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"StatusQueryEventWordIsBigEndian",
     [](TestMachine& m, MachineStatus& s) {
         m.SetStatusEvent(0x12345678);
         m.QueryStatus(&s, 3);
     },
     1,
     {0x02, 0, 0, 0, 0x12, 0x34, 0x56, 0x78}},
    {"StatusQueryInExofs",
     [](TestMachine& m, MachineStatus& s) {
         m.SetStatusEvent(0);
         m.QueryStatus(&s, 2);
     },
     1,
     {0x08, 0, 0, 0, 0, 0, 0, 0}},
    {"StatusQueryInMachineCoordinates",
     [](TestMachine& m, MachineStatus& s) {
         m.SetStatusEvent(0);
         m.QueryMachineStatus(&s);
     },
     1,
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"ClearError", [](TestMachine& m, MachineStatus&) { m.ClearError(); }, 2, {}},
    {"Pause", [](TestMachine& m, MachineStatus&) { m.Pause(); }, 5, {}},
    {"SpindleOverride",
     [](TestMachine& m, MachineStatus&) { m.SetSpindleOverride(250); },
     8,
     {0xFA, 0, 0, 0}},
    {"MoveOverride",
     [](TestMachine& m, MachineStatus&) { m.SetMoveOverride(120); },
     9,
     {0x78, 0, 0, 0}},
    {"CutOverride",
     [](TestMachine& m, MachineStatus&) { m.SetCutOverride(85); },
     10,
     {0x55, 0, 0, 0}},
    // 12345 rpm kept as 12300 = 0x300C by the spindle unit's step of 100.
    {"SpindleSpeed",
     [](TestMachine& m, MachineStatus&) { m.SetSpindleSpeed(12345); },
     11,
     {0x02, 0, 0, 0, 0x0C, 0x30, 0, 0}},
    {"ErrorDetail",
     [](TestMachine& m, MachineStatus&) {
         std::array<int, 6> detail{};
         m.GetErrorDetail(detail);
     },
     32,
     {}},
    {"Request34",
     [](TestMachine& m, MachineStatus&) { m.Request34(0x01020304); },
     34,
     {0x04, 0x03, 0x02, 0x01}},
    {"Request63", [](TestMachine& m, MachineStatus&) { m.Request63(); }, 63, {}},
    {"Request66WithFlag",
     [](TestMachine& m, MachineStatus&) { m.Request66(1); },
     66,
     {0x01, 0, 0, 0}},
    {"Request66WithOtherFlag",
     [](TestMachine& m, MachineStatus&) { m.Request66(7); },
     66,
     {0, 0, 0, 0}},
    {"Request67",
     [](TestMachine& m, MachineStatus&) { m.Request67(-2); },
     67,
     {0xFE, 0xFF, 0xFF, 0xFF}},
    {"UserBlocks", [](TestMachine& m, MachineStatus&) { m.ReadUserBlocks(); }, 47, {}},
};

class OperationBytesTest : public EmulatorMachineTest,
                           public ::testing::WithParamInterface<OperationCase> {};

}  // namespace

TEST_P(OperationBytesTest, WritesTheDataBlockThenTheCommandBlock) {
    const OperationCase& c = GetParam();
    c.run(m_machine, m_status);
    const std::vector<WrittenRequest> written = WrittenRequests();
    const WrittenRequest* last = nullptr;
    for (const WrittenRequest& w : written) {
        if (!w.commandBlock.empty() && w.commandBlock[0] == c.code) {
            last = &w;
        }
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->dataBlock, Concat({0, 0, 0, 0}, c.payload));
    EXPECT_EQ(last->commandBlock, (Bytes{static_cast<std::uint8_t>(c.code), 0, 0, 0}));
    for (const EmuCall& call : Calls()) {
        if (call.call == KT316EMU_CALL_WRITESLOT) {
            EXPECT_EQ(call.value, 0);
        }
    }
    EXPECT_TRUE(ExchangeLockFree(m_printer));
    EXPECT_EQ(m_machine.PendingCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, OperationBytesTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct BusyCase {
    unsigned busyReads;
    bool statusRequest;  // with a reply block, else ClearError without one
};

class BusyReplyTest : public EmulatorMachineTest, public ::testing::WithParamInterface<BusyCase> {};

}  // namespace

// A header whose first byte is not 0 keeps the request pending; the reply block is read once,
// after the header said ready.
TEST_P(BusyReplyTest, ReadsTheHeaderUntilReadyThenTheReplyOnce) {
    const BusyCase c = GetParam();
    ASSERT_EQ(kt316emu_set_timing(Printer(), c.busyReads, 3, 2), 1);
    if (c.statusRequest) {
        EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 0);
    } else {
        EXPECT_EQ(m_machine.ClearError(), 0);
    }
    const std::vector<EmuCall> headers = SlotReads(0);
    ASSERT_EQ(headers.size(), c.busyReads + 1);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        ASSERT_EQ(headers[i].data.size(), 4u);
        EXPECT_EQ(headers[i].data[0] == 0, i == c.busyReads) << "header read " << i;
    }
    const std::vector<EmuCall> replies = SlotReads(4);
    if (c.statusRequest) {
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].length, 144u);
        EXPECT_EQ(m_status.stateFlags[5], 1);  // the reply was decoded: ready
    } else {
        EXPECT_TRUE(replies.empty());
    }
    EXPECT_EQ(m_machine.PendingCode(), 0);
    EXPECT_TRUE(ExchangeLockFree(m_printer));
}

INSTANTIATE_TEST_SUITE_P(Replies, BusyReplyTest,
                         ::testing::Values(BusyCase{0, true}, BusyCase{1, true}, BusyCase{5, true},
                                           BusyCase{2, false}));

TEST_F(EmulatorMachineTest, SendCommandWhilePendingWritesNothing) {
    ASSERT_EQ(m_machine.SendCommand(16, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(m_machine.PendingCode(), 16);
    const std::size_t calls = kt316emu_call_count();
    EXPECT_EQ(m_machine.SendCommand(2, 0, 0, nullptr, 0), -1);
    EXPECT_EQ(kt316emu_call_count(), calls);
    // A code without a reply block closes as soon as the header is ready.
    EXPECT_EQ(m_machine.ReadReply(), 0);
    EXPECT_EQ(m_machine.PendingCode(), 0);
    EXPECT_TRUE(SlotReads(4).empty());
    EXPECT_TRUE(ExchangeLockFree(m_printer));
}

// A closing machine reads and writes nothing, and what was asked counts as not done, so that no
// caller takes a reply buffer's earlier reply for a fresh one. The close collects the reply.
TEST_F(EmulatorMachineTest, AfterStopPollingNoReplyIsReadAndNothingCountsAsDone) {
    ASSERT_EQ(m_machine.SendCommand(16, 0, 0, nullptr, 0), 0);
    m_machine.StopPolling();
    const std::size_t calls = kt316emu_call_count();
    EXPECT_EQ(m_machine.ReadReply(), -1);
    EXPECT_EQ(m_machine.WaitReply(), -1);
    EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 8);
    EXPECT_EQ(kt316emu_call_count(), calls);
    EXPECT_EQ(m_machine.PendingCode(), 16);
    m_machine.Finalize();
    EXPECT_EQ(m_machine.PendingCode(), 0);
    EXPECT_TRUE(ExchangeLockFree(m_printer));
}

// An operation that holds the exchange lock around its own requests keeps it: an exchange
// gives back only the hold it took.
TEST_F(EmulatorMachineTest, ExchangesKeepTheLockAnOuterOperationHolds) {
    ASSERT_EQ(m_machine.LockPort(0, 0), 1);
    m_machine.SetCutOverride(90);
    EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 0);
    EXPECT_FALSE(ExchangeLockFree(m_printer));
    EXPECT_EQ(m_machine.LockPort(0, 1), 1);
    EXPECT_TRUE(ExchangeLockFree(m_printer));
}

namespace {

// Where the machine is unplugged, counted in device calls of one override request.
struct UnplugCase {
    const char* name;
    unsigned call;
    bool requestOutstanding;  // the machine took the request before it was lost
};

void PrintTo(const UnplugCase& c, std::ostream* os) {
    *os << c.name;
}

class UnplugDuringRequestTest : public EmulatorMachineTest,
                                public ::testing::WithParamInterface<UnplugCase> {};

}  // namespace

// Whatever the request, losing the machine records No Response once, ends every wait and gives
// the poll its turn again; a request that was never taken gives the exchange lock back. The
// poll then reports the loss without asking the machine or recording the loss again.
TEST_P(UnplugDuringRequestTest, EndsInNoResponse) {
    const UnplugCase c = GetParam();
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, c.call), 1);
    m_machine.SetCutOverride(90);
    EXPECT_TRUE(m_status.errorIds.contains(kNoResponseId));
    EXPECT_EQ(m_status.stateFlags[8], 1);
    EXPECT_EQ(m_machine.StopWaiting(), 1);
    EXPECT_EQ(m_machine.PumpMessages(), 0);
    EXPECT_EQ(m_machine.PollAllowed(), 1);
    if (!c.requestOutstanding) {
        EXPECT_EQ(m_machine.PendingCode(), 0);
        EXPECT_TRUE(ExchangeLockFree(m_printer));
    }
    const std::size_t calls = kt316emu_call_count();
    EXPECT_EQ(Poll(), 3);
    EXPECT_EQ(kt316emu_call_count(), calls);
    EXPECT_EQ(m_status.connected, 0);
    EXPECT_EQ(m_status.errorIds, QList<unsigned>{kNoResponseId});
    EXPECT_EQ(m_log.Count(QStringLiteral("@ CCG770::SetError(0x100)")), 1);
}

INSTANTIATE_TEST_SUITE_P(Unplug, UnplugDuringRequestTest,
                         ::testing::Values(UnplugCase{"DataBlock", 1, false},
                                           UnplugCase{"CommandBlock", 2, false},
                                           UnplugCase{"ReplyHeader", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A machine that never says ready: the wait gives up after the reply time-out, pumping
// messages meanwhile, and the machine counts as lost.
TEST_F(EmulatorMachineTest, AReplyThatNeverComesEndsTheExchangeInTime) {
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_NEVER_READY, 0), 1);
    int dispatched = 0;
    QTimer::singleShot(0, [&dispatched] { ++dispatched; });
    const std::int64_t start = m_clock.NowMs();
    EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 3);
    const std::int64_t waited = m_clock.NowMs() - start;
    EXPECT_GE(waited, slot::kReplyTimeoutMs);
    EXPECT_LT(waited, slot::kReplyTimeoutMs + 100);
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(m_status.connected, 0);
    EXPECT_TRUE(m_status.errorIds.contains(kNoResponseId));
    EXPECT_EQ(m_machine.PollAllowed(), 1);

    // From now on the poll reports the lost machine without asking it again.
    const std::size_t calls = kt316emu_call_count();
    EXPECT_EQ(Poll(), 3);
    EXPECT_EQ(kt316emu_call_count(), calls);
}

TEST_F(EmulatorMachineTest, APollWhoseReplyNeverComesReportsTheLossAfterTheTimeOut) {
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_NEVER_READY, 0), 1);
    const std::int64_t start = m_clock.NowMs();
    int r = 0;
    int ticks = 0;
    while (r == 0 && ticks < 40) {
        r = Poll();
        ++ticks;
        m_clock.SleepMs(100);
    }
    EXPECT_EQ(r, 3);
    EXPECT_GE(m_clock.NowMs() - start, slot::kReplyTimeoutMs);
    EXPECT_LE(ticks, 22);
    EXPECT_EQ(CountRequests(1), 1);  // one request, collected over the ticks
    EXPECT_EQ(m_status.connected, 0);
}

// Another program holds the exchange lock: the query is not done, reports so, and leaves the
// record, the connected flag and the event word as they were.
TEST_F(EmulatorMachineTest, AQueryRefusedAsBusyChangesNothing) {
    m_machine.SetStatusEvent(0xA1B2C3D4);
    m_status.connected = 0;
    m_status.x = 99.0;
    {
        ForeignExchangeLock foreign(m_printer);
        ASSERT_TRUE(foreign.Held());
        const std::size_t calls = kt316emu_call_count();
        EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 8);
        EXPECT_EQ(Poll(), 0);
        EXPECT_EQ(kt316emu_call_count(), calls);
        EXPECT_EQ(m_status.connected, 1);  // the poll itself says connected
        EXPECT_EQ(m_status.x, 99.0);
        EXPECT_TRUE(m_status.errorIds.isEmpty());
        EXPECT_EQ(m_machine.StopWaiting(), 0);
        EXPECT_EQ(m_machine.PollAllowed(), 1);
    }
    m_status.connected = 0;
    EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 0);
    EXPECT_EQ(LastPayload(1), (Bytes{0, 0, 0, 0, 0xA1, 0xB2, 0xC3, 0xD4}));
    EXPECT_EQ(m_status.connected, 1);
    EXPECT_EQ(m_status.x, 0.0);
    EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 0);
    EXPECT_EQ(LastPayload(1), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(EmulatorMachineTest, ABusyQueryStaysRefusedWhileTheLockIsHeld) {
    ForeignExchangeLock foreign(m_printer);
    ASSERT_TRUE(foreign.Held());
    const std::int64_t start = m_clock.NowMs();
    EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 8);
    // The lock is waited for as long as the port lock allows, not longer.
    EXPECT_LT(m_clock.NowMs() - start, 1100);
}

TEST_F(EmulatorMachineTest, ThePollAnnouncesTheEventWordOnce) {
    EXPECT_EQ(Poll(), 0);
    EXPECT_EQ(LastPayload(1), (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Poll(1), 0);
    EXPECT_EQ(LastPayload(1), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
}

// A poll whose reply is not ready yet collects it on a later tick and sends nothing new
// meanwhile.
TEST_F(EmulatorMachineTest, ThePollCollectsALateReplyOnALaterTick) {
    ASSERT_EQ(kt316emu_set_timing(Printer(), 2, 3, 2), 1);
    EXPECT_EQ(Poll(), 0);
    EXPECT_EQ(m_machine.PendingCode(), 1);
    EXPECT_EQ(Poll(), 0);
    EXPECT_EQ(m_status.stateFlags[5], 0);
    EXPECT_EQ(Poll(), 0);
    EXPECT_EQ(m_machine.PendingCode(), 0);
    EXPECT_EQ(m_status.stateFlags[5], 1);
    EXPECT_EQ(CountRequests(1), 1);
    EXPECT_TRUE(ExchangeLockFree(m_printer));
}

// A blocking request first collects the poll's outstanding reply.
TEST_F(EmulatorMachineTest, ATransactionCollectsThePollsReplyFirst) {
    ASSERT_EQ(kt316emu_set_timing(Printer(), 1, 3, 2), 1);
    EXPECT_EQ(Poll(), 0);
    ASSERT_EQ(m_machine.PendingCode(), 1);
    m_machine.SetCutOverride(70);
    EXPECT_EQ(RequestCodes(), (std::vector<int>{1, 10}));
    EXPECT_EQ(SlotReads(4).size(), 1u);
    EXPECT_EQ(m_machine.PendingCode(), 0);
}

namespace {

// How many bytes the device reports for the reply header and for the reply block of one poll,
// and what the poll must make of it.
struct ShortReadCase {
    const char* name;
    std::uint32_t headerCount;
    std::uint32_t replyCount;
    int pollResult;
    bool decoded;     // the new reply reached the record
    int pendingCode;  // the request still outstanding afterwards
};

void PrintTo(const ShortReadCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::uint32_t kWhole = DevIoStubState::kLengthAsked;

constexpr ShortReadCase kShortReads[] = {
    {"WholeReadsAreAReply", kWhole, kWhole, 0, true, 0},
    {"AnEmptyHeaderIsNotReady", 0, kWhole, 0, false, 1},
    {"AShortHeaderIsNotReady", 3, kWhole, 0, false, 1},
    {"AShortReplyBlockFailsTheExchange", kWhole, 143, 3, false, 1},
    {"AnEmptyReplyBlockFailsTheExchange", kWhole, 0, 3, false, 1},
};

// A status reply in state 6 with the X position in counts.
Bytes StatusReplyAtX(std::int32_t counts) {
    Bytes reply(144, 0);
    reply[0] = 6;
    const Bytes x = LeWords({counts});
    std::copy(x.begin(), x.end(), reply.begin() + 8);
    return reply;
}

class ShortSlotReadTest : public StubMachineTest,
                          public ::testing::WithParamInterface<ShortReadCase> {};

}  // namespace

// A read that brings fewer bytes than asked is never taken as a reply: neither an empty header
// read as "ready" nor the previous reply's bytes decoded as the machine's current status.
TEST_P(ShortSlotReadTest, OnlyAWholeReadIsAReply) {
    const ShortReadCase& c = GetParam();
    SetReply(StatusReplyAtX(12345));
    ASSERT_EQ(m_machine.PollStatus(&m_status, 10), 0);
    ASSERT_DOUBLE_EQ(m_status.x, 12.34);
    const Bytes earlier(m_machine.Reply(1).begin(), m_machine.Reply(1).end());

    SetReply(StatusReplyAtX(-5000));
    m_stub->readSlotCount = c.headerCount;
    m_stub->replyReadCount = c.replyCount;
    EXPECT_EQ(m_machine.PollStatus(&m_status, 10), c.pollResult);
    EXPECT_DOUBLE_EQ(m_status.x, c.decoded ? -5.0 : 12.34);
    EXPECT_EQ(m_machine.PendingCode(), c.pendingCode);
    EXPECT_EQ(m_status.connected, c.pollResult == 3 ? 0 : 1);
    if (!c.decoded) {
        // The buffer still holds the whole earlier reply, not a mix of the two.
        EXPECT_EQ(Bytes(m_machine.Reply(1).begin(), m_machine.Reply(1).end()), earlier);
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, ShortSlotReadTest, ::testing::ValuesIn(kShortReads),
                         [](const auto& info) { return std::string(info.param.name); });

// A header that keeps coming back short is a reply that never comes: the exchange ends in
// No Response after the reply time-out instead of decoding anything.
TEST_F(StubMachineTest, ShortHeadersEndInNoResponseAfterTheTimeOut) {
    m_stub->readSlotCount = 0;
    const std::int64_t start = m_clock.NowMs();
    EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 3);
    EXPECT_GE(m_clock.NowMs() - start, slot::kReplyTimeoutMs);
    EXPECT_TRUE(m_status.errorIds.contains(kNoResponseId));
}

namespace {

std::int64_t VirtualNow() {
    return platform::GetClock().NowMs();
}

// A request the machine works on for a while before its header says ready.
struct SlowCase {
    const char* name;
    std::uint8_t code;
    std::uint16_t payloadSize;
    std::uint32_t workMs;
    bool answered;  // within its bound; otherwise the machine counts as lost at the bound
};

void PrintTo(const SlowCase& c, std::ostream* os) {
    *os << c.name;
}

class SlowRequestTest : public EmulatorMachineTest, public ::testing::WithParamInterface<SlowCase> {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        kt316emu_set_time_source(&VirtualNow);
    }
};

const SlowCase kSlowCases[] = {
    {"StopTakesFiveSeconds", 16, 0, 5000, true},
    {"CancelTakesTwelveSeconds", 7, 0, 12000, true},
    {"ToolReleaseTakesTwentySeconds", 55, 0, 20000, true},
    {"AtcHeightTakesAlmostTheBound", 56, 0, slot::kWorkingReplyTimeoutMs - 100, true},
    {"ParameterWriteTakesEightSeconds", 48, 60, 8000, true},
    {"AStopThatNeverEndsIsGivenUp", 16, 0, slot::kWorkingReplyTimeoutMs + 5000, false},
    {"AStatusLaterThanItsBoundIsLost", 1, 8, slot::kReplyTimeoutMs + 500, false},
    {"AnOverrideLaterThanItsBoundIsLost", 10, 4, slot::kReplyTimeoutMs + 500, false},
};

}  // namespace

// The bound fits the request: a healthy machine working on a stop, a cancel, a tool or its
// parameters is waited for, with the event loop running meanwhile; one that does not answer
// within its request's bound is lost.
TEST_P(SlowRequestTest, IsWaitedForUpToTheBoundOfItsRequest) {
    const SlowCase& c = GetParam();
    ASSERT_EQ(kt316emu_set_work_time(Printer(), c.code, c.workMs), 1);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(0);
    const Bytes payload(c.payloadSize, 0);
    const std::int64_t start = m_clock.NowMs();
    const int r = m_machine.Transact(c.code, 0, 0, payload.data(), c.payloadSize);
    const std::int64_t waited = m_clock.NowMs() - start;
    EXPECT_GT(ticks, 0);
    if (c.answered) {
        EXPECT_EQ(r, 0);
        EXPECT_GE(waited, c.workMs);
        EXPECT_EQ(m_machine.StopWaiting(), 0);
        EXPECT_FALSE(m_status.errorIds.contains(kNoResponseId));
        EXPECT_EQ(m_machine.PendingCode(), 0);
    } else {
        EXPECT_EQ(r, 1);
        EXPECT_GE(waited, slot::ReplyTimeoutMs(c.code));
        EXPECT_LT(waited, slot::ReplyTimeoutMs(c.code) + 100);
        EXPECT_EQ(m_machine.StopWaiting(), 1);
        EXPECT_TRUE(m_status.errorIds.contains(kNoResponseId));
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, SlowRequestTest, ::testing::ValuesIn(kSlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CCG770Codes, ModeCodeOfEachCoordinateSystem) {
    const std::pair<int, int> cases[] = {{1, 1}, {2, 8},  {3, 2}, {5, 4},  {8, 7},
                                         {9, 0}, {10, 0}, {0, 0}, {11, 0}, {-1, 0}};
    for (const auto& [system, code] : cases) {
        EXPECT_EQ(CCG770::ModeCode(system), code) << "system " << system;
    }
}

TEST(CCG770Codes, AxisMaskKeepsTheFourAxes) {
    EXPECT_EQ(CCG770::AxisMask(0x1F), 0xF);
    EXPECT_EQ(CCG770::AxisMask(0x35), 0x5);
    EXPECT_EQ(CCG770::AxisMask(0), 0);
}

TEST(SlotProtocol, ReplySizesOfTheRequestTable) {
    const std::pair<int, int> cases[] = {
        {1, 144},  {32, 24},  {33, 5}, {41, 152}, {43, 168}, {45, 184}, {47, 60}, {70, 24},
        {63, 248}, {64, 164}, {66, 8}, {2, 0},    {16, 0},   {42, 0},   {65, 0},  {200, 0},
    };
    for (const auto& [code, size] : cases) {
        EXPECT_EQ(slot::ReplySize(static_cast<std::uint8_t>(code)), size) << "code " << code;
    }
}

TEST(SlotProtocol, EachCodeKeepsItsOwnReplyBuffer) {
    slot::ReplyBuffers buffers;
    const std::uint8_t codes[] = {1, 32, 33, 41, 43, 45, 47, 70, 63, 64, 66};
    for (const std::uint8_t code : codes) {
        const std::span<std::uint8_t> b = buffers.Get(code);
        ASSERT_EQ(static_cast<int>(b.size()), slot::ReplySize(code));
        for (std::uint8_t& byte : b) {
            byte = code;
        }
    }
    for (const std::uint8_t code : codes) {
        for (const std::uint8_t byte : std::as_const(buffers).Get(code)) {
            ASSERT_EQ(byte, code) << "buffer of code " << int(code);
        }
    }
    EXPECT_TRUE(buffers.Get(16).empty());
}

TEST(ByteAccess, FieldsAtUnalignedOffsets) {
    std::uint8_t bytes[16] = {};
    std::size_t at = 1;
    WriteLE32(bytes, at, 0x11223344u);
    WriteBE32(bytes, at, 0x11223344u);
    WriteBE16(bytes, at, 0xA1B2u);
    WriteBE8(bytes, at, 0x7Fu);
    EXPECT_EQ(at, 12u);
    const std::uint8_t expected[16] = {0,    0x44, 0x33, 0x22, 0x11, 0x11, 0x22, 0x33,
                                       0x44, 0xA1, 0xB2, 0x7F, 0,    0,    0,    0};
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), std::begin(expected)));

    at = 1;
    EXPECT_EQ(ReadLE32(bytes, at), 0x11223344u);
    EXPECT_EQ(ReadBE32(bytes, at), 0x11223344u);
    EXPECT_EQ(ReadBE16(bytes, at), 0xA1B2u);
    EXPECT_EQ(ReadBE8(bytes, at), 0x7Fu);
    at = 9;
    EXPECT_EQ(ReadLE16(bytes, at), 0xB2A1u);
    EXPECT_EQ(at, 11u);
}
