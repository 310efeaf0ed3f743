/*
 * Drives a machine object against the emulated printer from first contact to closing:
 * initializing, probing, the set-up steps, unclamping and finalizing. The tests put the emulator
 * into a state or give it a fault, call the object, and then compare the recorded requests, log
 * lines, dialog counts and result codes. Settings and status records are shared by pointer with
 * the machine, so a test can write them directly or read back what the machine stored. Waits are
 * moved on by panel timers or by events placed on the test clock. In the set-up steps 0 means go
 * on and 8 means that the connection ends.
 */
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include "machine/ConverterApi.h"
#include "machine/SlotProtocol.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

// A second machine object on records of its own, as the document creates one.
struct FreshMachine {
    // The records stand before the machine because Initialize is handed their addresses. Members
    // are destroyed in reverse order, so the machine goes first and its pointers stay valid until
    // then.
    MachineParam settings;
    MachineStatus status;
    TestMachine machine;
};

class LifecycleTest : public EmulatorMachineTest {
protected:
    // Profile and device are the fixture's own, shared with m_machine; just the settings and
    // status belong to the fresh object. The result is 0 on success and 1 when the converter
    // library cannot be used.
    int Initialize(FreshMachine& fresh, const std::string& printer) {
        return fresh.machine.Initialize(QString::fromStdString(printer), &m_profile,
                                        &fresh.settings, &fresh.status, &m_devIo);
    }

    // A machine in its update mode, its device open in place of the normal one.
    std::string OpenUpdateModePrinter() {
        // The suffix gives the update-mode printer a name of its own, so it exists beside the
        // normal one.
        const std::string printer = m_printer + " boot";
        EXPECT_EQ(kt316emu_add_printer(printer.c_str(), 3, KT316EMU_MODE_UPDATE), 1);
        EXPECT_EQ(m_devIo.OpenDevice(QString::fromStdString(printer)), 1);
        // Clearing here means that a later check for an empty request list covers just what the
        // machine object itself sends.
        kt316emu_clear_records();
        return printer;
    }

    // Walks the emulator's record by index until it reports no further request. The payload bytes
    // are copied out because r is filled anew on each turn.
    std::vector<Bytes> Payloads(int code) const {
        std::vector<Bytes> payloads;
        Kt316EmuRequest r;
        for (std::size_t i = 0; kt316emu_request(i, &r); ++i) {
            if (r.code == code) {
                payloads.emplace_back(r.payload, r.payload + r.size);
            }
        }
        return payloads;
    }
};

struct UnitsCase {
    const char* name;
    // Raw port word, in which a clear bit means that the unit is present. For example 0x0080 has
    // bit 9 clear and bit 7 set, so that case expects an ATC and no rotary unit.
    std::uint16_t port1;
    int atc;
    int rotary;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const UnitsCase& c, std::ostream* os) {
    *os << c.name;
}

class InitializeTest : public LifecycleTest, public ::testing::WithParamInterface<UnitsCase> {};

TEST_P(InitializeTest, NormalModeReadsVersionsUnitsAndParametersThenBindsTheConverter) {
    const UnitsCase& c = GetParam();
    // Must come before Initialize, which looks for the option units just once, during its run.
    ASSERT_EQ(kt316emu_set_port_word(Printer(), 1, c.port1), 1);
    // The settings follow the command set of the machine's parameters.
    ASSERT_EQ(kt316emu_set_command_set(Printer(), 1), 1);
    FreshMachine fresh;
    // Two slots with gaps around them: the file list read back further down has to skip the empty
    // slots and keep the slot order.
    fresh.settings.saOutputFileList[1] = "/jobs/a.nc";
    fresh.settings.saOutputFileList[49] = "/jobs/b.nc";

    EXPECT_EQ(Initialize(fresh, m_printer), 0);

    EXPECT_EQ(fresh.machine.m_updateMode, 0);
    // The run 1, 41, 70, 43, 45, 47 is expected twice. The whole order is compared, so an added,
    // dropped or moved exchange in Initialize fails here.
    EXPECT_EQ(RequestCodes(),
              (std::vector<int>{1, 33, 33, 1, 41, 70, 43, 45, 47, 1, 41, 70, 43, 45, 47}));
    EXPECT_EQ(Payloads(33), (std::vector<Bytes>{LeWords({0}), LeWords({1})}));
    EXPECT_EQ(m_ui.booterVersion, QStringLiteral(KT316EMU_BOOT_VERSION));
    EXPECT_EQ(m_ui.firmwareVersion, QStringLiteral(KT316EMU_MAIN_VERSION));
    EXPECT_EQ(fresh.settings.bUseATC, c.atc);
    EXPECT_EQ(fresh.settings.nATC, c.atc);
    EXPECT_EQ(fresh.settings.bUseRotAxis, c.rotary);
    EXPECT_EQ(fresh.settings.nRotAxis, c.rotary);
    EXPECT_EQ(fresh.settings.eCoordSys, 10);
    EXPECT_EQ(fresh.status.workOffsetCode, 54);
    QStringList files;
    fresh.machine.GetOutputFileList(files);
    EXPECT_EQ(files, (QStringList{QStringLiteral("/jobs/a.nc"), QStringLiteral("/jobs/b.nc")}));
    // Initialize may hand the converter its callback but must not start converting anything yet.
    EXPECT_EQ(m_converter.Calls(), (std::vector<std::string>{"SetCallback(set)"}));

    QStringList log = {QStringLiteral("@ CCG770::Initialize()"),
                       QStringLiteral("@ \tEnter normal mode"),
                       QStringLiteral("@ \tGet machine version(BOOTER:1.000/MAIN:2.100)"),
                       QStringLiteral("@ \tCheck option parts")};
    // A unit's log line appears just when the unit was found, ATC before KRU, so the expected log
    // is put together from the case.
    if (c.atc) {
        log << QStringLiteral("@ \t\tATC の接続を認識しました");
    }
    if (c.rotary) {
        log << QStringLiteral("@ \t\tKRU の接続を認識しました");
    }
    log << QStringLiteral("@ \tGet machine parameter from machine")
        << QStringLiteral("@ \tLoadLibraryEx") << QStringLiteral("@ \t\tCheck Function")
        << QStringLiteral("@ \t\tSet callback function")
        << QStringLiteral("@ \tSPINDLE(0) MIN:5000 MAX:50000 RESO:100")
        << QStringLiteral("@ CCG770::Initialize:exit");
    EXPECT_EQ(m_log.Lines(), log);
}

// Port word 1: bit 9 clear means an ATC, bit 7 clear a rotary unit.
const UnitsCase kUnitsCases[] = {
    {"NoOptionUnits", 0x0280, 0, 0},
    {"BothUnits", 0x0000, 1, 1},
    {"AtcOnly", 0x0080, 1, 0},
};
// The generator turns the case name into the test name, so case names may hold only letters,
// digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Cases, InitializeTest, ::testing::ValuesIn(kUnitsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In update mode nothing but the boot status block is read; the set-up steps pass, and the
// machine set-up is the firmware update, after which the connection ends.
TEST_F(LifecycleTest, UpdateModeAsksNothingAndSetsUpByTheFirmwareUpdate) {
    const std::string printer = OpenUpdateModePrinter();
    FreshMachine fresh;
    EXPECT_EQ(Initialize(fresh, printer), 0);
    EXPECT_EQ(fresh.machine.m_updateMode, 1);
    // Both start at 9, which is neither expected answer, so the checks for 1 and 0 show that
    // IsBootMode really wrote them.
    std::uint8_t first = 9, second = 9;
    QString text;
    EXPECT_EQ(fresh.machine.IsBootMode(first, second, text), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(text, QStringLiteral(KT316EMU_BOOT_TEXT));
    EXPECT_EQ(m_log.Lines(),
              (QStringList{
                  QStringLiteral("@ CCG770::Initialize()"), QStringLiteral("@ \tEnter update mode"),
                  QStringLiteral("@ \tLoadLibraryEx"), QStringLiteral("@ \t\tCheck Function"),
                  QStringLiteral("@ \t\tSet callback function"),
                  QStringLiteral("@ \tSPINDLE(0) MIN:5000 MAX:50000 RESO:100"),
                  QStringLiteral("@ CCG770::Initialize:exit")}));

    // These three steps return 0 at once in update mode, so a caller running the set-up in order
    // gets through to SetupMachine.
    EXPECT_EQ(fresh.machine.WaitForSetup(&fresh.machine), 0);
    EXPECT_EQ(fresh.machine.CheckToolClamp(nullptr), 0);
    EXPECT_EQ(fresh.machine.SetupCommandSet(nullptr), 0);
    // 8 is the same result that a closed or cancelled set-up dialog gives, so the caller ends the
    // connection after the firmware update too.
    EXPECT_EQ(fresh.machine.SetupMachine(nullptr), 8);
    EXPECT_EQ(m_ui.firmwareUpdates, 1);
    // Covers the whole test, as the records were last cleared before Initialize ran.
    EXPECT_TRUE(RequestCodes().empty());
}

// One way in which the converter library can be unusable. When reported is false no message is
// expected and file is not looked at.
struct MissingConverterCase {
    const char* name;
    const char* library;
    bool reported;
    const char* file;
};

void PrintTo(const MissingConverterCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingConverterTest : public LifecycleTest,
                             public ::testing::WithParamInterface<MissingConverterCase> {};

TEST_P(MissingConverterTest, InitializeFails) {
    const MissingConverterCase& c = GetParam();
    // Has to be set before Initialize, because the library is loaded in there.
    ConverterApi::SetLibraryName(c.library);
    FreshMachine fresh;
    EXPECT_EQ(Initialize(fresh, m_printer), 1);
    if (c.reported) {
        ASSERT_EQ(m_ui.boxes.size(), 1u);
        // The message names the file, not the folder it was looked for in.
        EXPECT_EQ(m_ui.boxes[0].text,
                  QString::asprintf(platform::LoadString(5010).toUtf8().constData(), c.file));
        EXPECT_EQ(m_ui.boxes[0].type, platform::kMbOk | platform::kMbIconExclamation);
    } else {
        // Initialize still fails with 1 in this case, but the operator sees no message box.
        EXPECT_TRUE(m_ui.boxes.empty());
    }
    // The name is not held by the fixture or the machine and would outlast this test, so the fake
    // converter is put back.
    ConverterApi::SetLibraryName(FakeConverter::Path());
}

// The first case fails at loading the file. The second names a library that exists, so it gets
// past loading and fails at the check for the needed functions.
const MissingConverterCase kMissingConverterCases[] = {
    {"Missing", "/nonexistent/libtolvex.so", true, "libtolvex.so"},
    // A library without the converter's calls.
    {"Incomplete", DEVIO_STUB_PATH, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, MissingConverterTest, ::testing::ValuesIn(kMissingConverterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A probe needs no Initialize: a bare object with the printer name and an open device is enough.
// It sends just the three parameter reads that also end the sequence of Initialize, and must leave
// the exchange lock free for the next user.
TEST_F(LifecycleTest, ProbeReadsTheMachineIdOfTheParameters) {
    CCG770 probe;
    EXPECT_EQ(probe.ProbeMachine(QString::fromStdString(m_printer), &m_devIo), 3);
    EXPECT_EQ(RequestCodes(), (std::vector<int>{43, 45, 47}));
    EXPECT_TRUE(ExchangeLockFree(m_printer));
}

// 0 stands apart from the -1 of a failed probe: the machine is there, but has no parameters to
// offer in this mode.
TEST_F(LifecycleTest, ProbeOfAMachineInUpdateModeGivesZeroWithoutReading) {
    const std::string printer = OpenUpdateModePrinter();
    CCG770 probe;
    EXPECT_EQ(probe.ProbeMachine(QString::fromStdString(printer), &m_devIo), 0);
    EXPECT_TRUE(RequestCodes().empty());
}

TEST_F(LifecycleTest, ProbeGivesUpWhileAnotherProgramHoldsTheExchangeLock) {
    const ForeignExchangeLock other(m_printer);
    // Without this the probe could succeed for the wrong reason, namely that the test never got
    // hold of the lock.
    ASSERT_TRUE(other.Held());
    CCG770 probe;
    const std::int64_t start = m_clock.NowMs();
    EXPECT_EQ(probe.ProbeMachine(QString::fromStdString(m_printer), &m_devIo), -1);
    // The probe keeps trying for at least a second on the test clock before it gives up, and must
    // not touch the device without the lock.
    EXPECT_GE(m_clock.NowMs() - start, 1000);
    EXPECT_TRUE(Calls().empty());
}

// The zero bytes of an unread block would read as machine ID -64.
TEST_F(LifecycleTest, ProbeWhoseParameterReadFailsIsAFailedProbe) {
    // The first device call still works and the second finds the machine gone, so the probe breaks
    // off inside its exchange. It has to release the lock on that path as well.
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 2), 1);
    CCG770 probe;
    EXPECT_EQ(probe.ProbeMachine(QString::fromStdString(m_printer), &m_devIo), -1);
    EXPECT_TRUE(ExchangeLockFree(m_printer));
    kt316emu_clear_faults(Printer());
}

// Closing runs after the poll has stopped and with its request still unanswered: the reply is
// collected and the cancel still reaches the machine, once.
TEST_F(LifecycleTest, FinalizeCancelsTheRunningJobWithAPollPending) {
    ASSERT_EQ(kt316emu_set_condition_bits(Printer(), 1u << 6), 1);
    ASSERT_EQ(kt316emu_set_timing(Printer(), 1, 3, 2), 1);
    EXPECT_EQ(Poll(), 0);
    // Checks the starting point: request 1 is out and its reply not yet fetched. Without it the
    // test would pass without ever meeting a pending poll.
    ASSERT_EQ(m_machine.PendingCode(), 1);
    m_machine.StopPolling();
    EXPECT_EQ(m_machine.Finalize(), 0);
    EXPECT_EQ(CountRequests(7), 1);
    EXPECT_EQ(m_machine.m_stop, 1);
    // A second Finalize is harmless to the job: it returns 0 but sends no further request 7 and
    // writes no second exit line.
    EXPECT_EQ(m_machine.Finalize(), 0);
    EXPECT_EQ(CountRequests(7), 1);
    EXPECT_EQ(m_log.Count(QStringLiteral("@ CCG770::Finalize:exit")), 1);

    kt316emu_clear_records();
    // A poll that arrives after closing is answered with 0 and makes no device call at all.
    EXPECT_EQ(Poll(), 0);
    EXPECT_TRUE(Calls().empty());
    // Second half of closing, called after Finalize. Once it is done the exchange lock must be
    // free for other programs.
    EXPECT_EQ(m_machine.Finalize2(), 0);
    EXPECT_TRUE(ExchangeLockFree(m_printer));
    EXPECT_EQ(m_log.Count(QStringLiteral("@ CCG770::Finalize2:exit")), 1);
}

// The machine is lost while it moves: the record keeps showing moving, and the wait ends on
// the lost machine.
TEST_F(LifecycleTest, UnclampEndsWhenTheMachineIsLostWhileMoving) {
    ASSERT_EQ(kt316emu_set_timing(Printer(), 0, 1000000, 2), 1);
    // Sent as raw words, past the checks of JogTo. At 1000 counts to the unit this is a jog to X
    // 100.0 with speed 600.
    m_machine.TransactWords(slot::kJog, {100000, 0, 0, 0, 600, 0});
    // Request 55 takes three calls, the first status query four more.
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 8), 1);
    // 3 + 4 = 7 calls succeed, so the unplug at call 8 falls into the wait after the first status
    // answer. The result is 0 all the same; the loss shows in StopWaiting.
    EXPECT_EQ(m_machine.UnclampTool(), 0);
    // The last good status still says moving, so a loop that watched this flag alone would never
    // end.
    EXPECT_EQ(m_status.moving, 1);
    EXPECT_EQ(m_machine.StopWaiting(), 1);
    EXPECT_EQ(CountRequests(55), 1);
    kt316emu_clear_faults(Printer());
}

// One course of the tool-gripped dialog. Answer 1 is OK and 2 quits or cancels; unclamped tells
// whether request 55 is expected.
struct ToolClampCase {
    const char* name;
    bool handyPanel;
    std::vector<int> answers;  // of the tool-gripped dialog, in order
    int releasedAt;            // the answer after which the tool is released, 0 never
    int result;
    bool unclamped;
};

void PrintTo(const ToolClampCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolClampTest : public LifecycleTest, public ::testing::WithParamInterface<ToolClampCase> {};

TEST_P(ToolClampTest, ATrappedToolIsReleasedOrTheConnectionEnds) {
    const ToolClampCase& c = GetParam();
    ASSERT_EQ(kt316emu_set_state(Printer(), 3), 1);
    // Condition bit 8 decides which form of the dialog the machine object asks for; the handler
    // below checks that it matches the case.
    ASSERT_EQ(kt316emu_set_condition_bits(Printer(), c.handyPanel ? 1u << 8 : 0u), 1);
    std::size_t asked = 0;
    m_ui.toolGrippedDialog = [this, &c, &asked](bool handyPanel) {
        EXPECT_EQ(handyPanel, c.handyPanel);
        // When the dialog comes up more often than scripted the answer is 2, which ends the step
        // instead of looping for ever; the count check after the call then fails the test.
        const int answer = asked < c.answers.size() ? c.answers[asked] : 2;
        // Counts from one, after the answer was picked. With answers {1, 1} and releasedAt 2 the
        // first call leaves the tool held, the second sets state 6 and still answers OK, so the
        // next look at the state finds the tool gone.
        if (static_cast<int>(++asked) == c.releasedAt) {
            kt316emu_set_state(Printer(), 6);
        }
        return answer;
    };
    EXPECT_EQ(m_machine.CheckToolClamp(nullptr), c.result);
    EXPECT_EQ(asked, c.answers.size());
    // OK without the handy panel makes the machine object unclamp by itself. With the panel the
    // operator releases the tool there, so no request 55 may go out.
    EXPECT_EQ(CountRequests(55), c.unclamped ? 1 : 0);
    QStringList log = {QStringLiteral("@ CCG770::CheckToolClamp"),
                       QStringLiteral("@ \tTool holding")};
    if (c.unclamped) {
        log << QStringLiteral("@ \tTool unclamped");
    }
    log << QStringLiteral("@ CCG770::CheckToolClamp:exit");
    EXPECT_EQ(m_log.Lines(), log);
}

const ToolClampCase kToolClampCases[] = {
    {"ForcedRelease", false, {1}, 0, 0, true},
    {"Quit", false, {2}, 0, 8, false},
    {"HandyPanelReleasedBeforeTheSecondOk", true, {1, 1}, 2, 0, false},
    {"HandyPanelCancelled", true, {2}, 0, 8, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, ToolClampTest, ::testing::ValuesIn(kToolClampCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The machine asks for its command set: the dialog's choice is sent, the parameter image's
// flags follow it and the notice is shown.
TEST_F(LifecycleTest, CommandSetChosenWhileTheMachineAsks) {
    ASSERT_EQ(kt316emu_set_state(Printer(), 4), 1);
    m_settings.dwCommandSet = 0;
    // The scripted dialog stores the choice and sends it itself, through the machine pointer it is
    // given. Setting closed to false tells SetupCommandSet that a choice was made.
    m_ui.commandSetDialog = [](CCGBase* machine, MachineParam* settings, bool& closed) {
        settings->dwCommandSet = 1;
        machine->SendCommandSet(1);
        closed = false;
        return 1;
    };
    EXPECT_EQ(m_machine.SetupCommandSet(nullptr), 0);
    EXPECT_EQ(m_ui.commandSet, 1);
    EXPECT_EQ(LastPayload(3), LeWords({1}));
    // Looks at the reply the machine object holds, not at the emulator, and keeps just the top bit
    // of byte 164.
    EXPECT_EQ(m_machine.Reply(slot::kReadUsr3Prof)[164] & 0x80, 0x80);
    EXPECT_EQ(m_ui.commandSetNotices, 1);
}

TEST_F(LifecycleTest, CommandSetDialogClosedEndsTheConnection) {
    ASSERT_EQ(kt316emu_set_state(Printer(), 4), 1);
    // Ending here sends no command set and shows no notice, so the machine is left as it was.
    EXPECT_EQ(m_machine.SetupCommandSet(nullptr), 8);
    EXPECT_EQ(m_ui.commandSet, 1);
    EXPECT_EQ(CountRequests(3), 0);
    EXPECT_EQ(m_ui.commandSetNotices, 0);
}

struct SetupWaitCase {
    const char* name;
    std::uint32_t state;
    unsigned message;
    bool lost;
    int result;
};

void PrintTo(const SetupWaitCase& c, std::ostream* os) {
    *os << c.name;
}

class SetupWaitTest : public LifecycleTest, public ::testing::WithParamInterface<SetupWaitCase> {};

// The wait message stays while the state lasts; a machine that stops answering fails the step.
TEST_P(SetupWaitTest, WaitsWithItsMessageWhileTheMachineIsBusy) {
    const SetupWaitCase& c = GetParam();
    ASSERT_EQ(kt316emu_set_state(Printer(), c.state), 1);
    // The callback refers to the very object it is passed to, so it must not run before the
    // constructor has finished; it is meant for the later ticks.
    PanelTimers panel(m_machine, m_status, [this, &c, &panel] {
        // Acts on the third tick alone, so the wait has already put up its message and has polled
        // for a while when the state changes or the machine goes.
        if (panel.Ticks() == 3) {
            if (c.lost) {
                kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1);
            } else {
                kt316emu_set_state(Printer(), 6);
            }
        }
    });
    EXPECT_EQ(m_machine.WaitForSetup(&m_machine), c.result);
    // Exactly one message is opened however many polls pass, and it is closed once, on the failing
    // path too.
    EXPECT_EQ(m_ui.waitMessages, (std::vector<std::pair<unsigned, int>>{{c.message, 4}}));
    EXPECT_EQ(m_ui.waitMessagesClosed, 1);
    kt316emu_clear_faults(Printer());
}

const SetupWaitCase kSetupWaitCases[] = {
    {"SettingUp", 1, 6600, false, 0},
    {"SkippingData", 8, 6601, false, 0},
    {"LostWhileSettingUp", 1, 6600, true, 8},
};
INSTANTIATE_TEST_SUITE_P(Cases, SetupWaitTest, ::testing::ValuesIn(kSetupWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// When another program holds the exchange lock during the set-up, and for how long.
struct BusyLockCase {
    const char* name;
    std::int64_t takenAtMs;  // from the start of the set-up wait
    std::int64_t heldMs;
};

void PrintTo(const BusyLockCase& c, std::ostream* os) {
    *os << c.name;
}

class SetupBusyLockTest : public LifecycleTest,
                          public ::testing::WithParamInterface<BusyLockCase> {};

}  // namespace

// A query refused because another program holds the exchange lock means "not yet": the set-up
// asks again and still waits for the machine, it neither fails nor ends early.
TEST_P(SetupBusyLockTest, AsksAgainUntilTheLockIsFree) {
    const BusyLockCase& c = GetParam();
    // Later than both lock periods, which end at 0 + 1500 = 1500 and 200 + 1500 = 1700 ms. The
    // wait must therefore go on after the lock is free and until the machine is ready.
    constexpr std::int64_t kSetupEndsAtMs = 3000;
    ASSERT_EQ(kt316emu_set_state(Printer(), 1), 1);
    // Optional, so that one clock event can take the lock and a later one can give it back.
    std::optional<ForeignExchangeLock> foreign;
    const auto take = [&] {
        foreign.emplace(m_printer);
        ASSERT_TRUE(foreign->Held());
    };
    // Taken directly rather than by a clock event, so that the very first query of the wait meets
    // the held lock.
    if (c.takenAtMs == 0) {
        take();
    } else {
        m_clock.At(c.takenAtMs, take);
    }
    m_clock.At(c.takenAtMs + c.heldMs, [&foreign] { foreign.reset(); });
    std::int64_t setupEnded = 0;
    m_clock.At(kSetupEndsAtMs, [&] {
        kt316emu_set_state(Printer(), 6);
        setupEnded = m_clock.NowMs();
    });
    EXPECT_EQ(m_machine.WaitForSetup(&m_machine), 0);
    // Stays 0 until the clock event has run, so a wait that ended early, on the refused query,
    // fails here.
    EXPECT_GT(setupEnded, 0);
    EXPECT_EQ(m_ui.waitMessages, (std::vector<std::pair<unsigned, int>>{{6600, 4}}));
    EXPECT_EQ(m_ui.waitMessagesClosed, 1);
    // The wait ended on a state the machine really reported, and the refused queries were not
    // taken for a lost machine.
    EXPECT_EQ(m_status.stateFlags[5], 1);
    EXPECT_EQ(m_machine.StopWaiting(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locks, SetupBusyLockTest,
                         ::testing::Values(BusyLockCase{"HeldWhenTheSetupStarts", 0, 1500},
                                           BusyLockCase{"TakenWhileTheMachineSetsUp", 200, 1500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, SelfCheckItemsInTheirOrder) {
    // The old entry must vanish: this call replaces the list, while GetOutputFileList adds to it.
    QStringList items = {QStringLiteral("old")};
    EXPECT_EQ(m_machine.GetSelfCheckItems(items), 1);
    EXPECT_EQ(
        items,
        (QStringList{QStringLiteral("DRAM check"), QStringLiteral("FLASH ROM check"),
                     QStringLiteral("X axis load check"), QStringLiteral("Y axis load check"),
                     QStringLiteral("Z axis load check"), QStringLiteral("A axis load check"),
                     QStringLiteral("H8S voltage check"), QStringLiteral("external port check")}));
}

}  // namespace

namespace {

// The probe objects the document makes while it looks for machines come and go while the
// connected machine keeps the converter: its commands still reach the machine.
TEST_F(LifecycleTest, AProbeObjectLeavesTheConverterCallbackAlone) {
    m_converter.OnLine("G00 X1", "!ZEX1000;");
    {
        // The inner block destroys the probe before the conversion starts, so its destructor is
        // covered as well as its probing.
        CCG770 probe;
        EXPECT_EQ(probe.ProbeMachine(QString::fromStdString(m_printer), &m_devIo), 3);
    }
    m_machine.BeginConvert();
    m_machine.ConvertLine("G00 X1\r", 0);
    // Stops the test here when nothing was written, because back() on an empty list is undefined.
    ASSERT_FALSE(WrittenTexts().empty());
    EXPECT_EQ(WrittenTexts().back(), "!ZEX1000;");
}

TEST_F(LifecycleTest, OutputFileListReplacesTheSettingsSlots) {
    // A leftover in a slot beyond the new list, which must come back empty; otherwise an old file
    // would be output again.
    m_settings.saOutputFileList[7] = "/old.nc";
    m_machine.SetOutputFileList({QStringLiteral("/a.nc"), QStringLiteral("/b.nc")}, 1);
    EXPECT_EQ(m_settings.saOutputFileList[0], "/a.nc");
    EXPECT_EQ(m_settings.saOutputFileList[1], "/b.nc");
    EXPECT_EQ(m_settings.saOutputFileList[7], "");
    QStringList files = {QStringLiteral("/kept.nc")};
    m_machine.GetOutputFileList(files);
    EXPECT_EQ(files, (QStringList{QStringLiteral("/kept.nc"), QStringLiteral("/a.nc"),
                                  QStringLiteral("/b.nc")}));
}

}  // namespace
