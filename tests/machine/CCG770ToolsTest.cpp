/*
 * Drives a CCG770 against an emulated printer through tool selection, tool measurement, sensor
 * faults, rotation centre detection and the loss of the device during a wait. A test calls an
 * operation and checks its result, then looks at what reached the emulator: how many requests of a
 * code were recorded and what the last one carried. Measured values are checked where the machine
 * stores them, in the settings record. The last test builds its own machines, because each of its
 * cases ends with the device unplugged.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/machine/MachineTestSupport.h"

namespace {

class ToolsTest : public EmulatorMachineTest {
protected:
    // The flag is set after the base set-up, so nothing done there can overwrite it.
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        m_settings.bUseATC = 1;
    }
};

// Tool 5 is refused with 8 before anything is sent: the count of request 19 still stands at the
// one made for tool 3.
TEST_F(ToolsTest, SelectingAndReturningFollowTheMachinesImage) {
    EXPECT_EQ(m_machine.SelectTool(3), 0);
    EXPECT_EQ(LastPayload(19), LeWords({3}));
    EXPECT_EQ(m_machine.GetCurrentTool(), 3);
    EXPECT_EQ(m_machine.IsAtcBusy(), 0);
    EXPECT_EQ(m_machine.ReturnCurrentTool(), 0);
    EXPECT_EQ(m_machine.GetCurrentTool(), 0);
    EXPECT_EQ(m_machine.SelectTool(5), 8);
    EXPECT_EQ(CountRequests(19), 1);
}

// The argument is a bit mask of tools. 1 | 4 sets bits 0 and 2, which are tools 1 and 3 and fill
// toolComp[0] and toolComp[2]; toolComp[1] stays 0. An empty mask and 16, which sets just bit 4,
// are refused with 8 and send no request 21.
TEST_F(ToolsTest, MeasuredLengthsReachTheSettings) {
    EXPECT_EQ(m_machine.MeasureToolLengths(0), 8);
    EXPECT_EQ(m_machine.MeasureToolLengths(16), 8);
    EXPECT_EQ(CountRequests(21), 0);
    EXPECT_EQ(m_machine.MeasureToolLengths(1 | 4), 0);
    EXPECT_NEAR(m_settings.toolComp[0].dLength, KT316EMU_MEASURED_TOOL_LENGTH(1) * 0.001, 1e-9);
    EXPECT_NEAR(m_settings.toolComp[2].dLength, KT316EMU_MEASURED_TOOL_LENGTH(3) * 0.001, 1e-9);
    EXPECT_EQ(m_settings.toolComp[1].dLength, 0.0);
}

// The tool sensor reporting a fault: the machine does not sense, the operation says 6.
TEST_F(ToolsTest, ASensorFaultIsReported) {
    // This port word makes the difference: DetectRotationCenter(0, 8) returns 0 in the next test,
    // where the word is left alone.
    ASSERT_EQ(kt316emu_set_port_word(Printer(), 4, 0), 1);
    EXPECT_EQ(m_machine.DetectToolSensor(3, 0), 6);
    EXPECT_EQ(m_machine.MeasureToolLengths(1), 6);
    EXPECT_EQ(m_machine.DetectRotationCenter(0, 8), 6);
}

// Each of the five steps sends one request 18. Step 7 is refused with 8 and sends nothing, so the
// count stays at 5.
TEST_F(ToolsTest, TheLastRotationStepLoadsTheFoundCentre) {
    for (const int step : {8, 16, 32, 64, 128}) {
        EXPECT_EQ(m_machine.DetectRotationCenter(0, step), 0) << step;
    }
    EXPECT_EQ(m_machine.DetectRotationCenter(0, 7), 8);
    EXPECT_EQ(CountRequests(18), 5);
    Triple first{};
    Triple second{};
    m_machine.GetStatusWords(first, second);
    m_settings.bUseRotAxis = 1;
    // With the base point at zero, the Z of the move comes from the rotation centre alone.
    m_settings.vaBasePointXYZ[0] = {};
    kt316emu_clear_records();
    EXPECT_EQ(m_machine.MoveToPosition(1, 4), 0);
    // Z of the native origin lies at the rotary unit's Z offset.
    EXPECT_EQ(LastPayload(14), LeWords({0, 0, KT316EMU_ROTATION_CENTER_Z, 0, 3000, 0}));
}

// The machine lost while an operation waits for it: the wait ends at once and the operation
// reports it, with error 256 recorded.
TEST_F(ToolsTest, TheMachineLostWhileWaitingEndsTheOperation) {
    struct Case {
        const char* name;
        // The request whose appearance triggers the unplugging; 0 means that the loss is set up by
        // call count before the operation starts.
        int code;
        std::function<int(CCG770&)> operation;
    };
    const Case cases[] = {
        {"MeasureToolLengths", 21, [](CCG770& m) { return m.MeasureToolLengths(3); }},
        {"DetectToolSensor", 17, [](CCG770& m) { return m.DetectToolSensor(3, 1); }},
        {"DetectRotationCenter", 18, [](CCG770& m) { return m.DetectRotationCenter(0, 8); }},
        {"DetectAtcHeight", 56, [](CCG770& m) { return m.DetectAtcHeight(); }},
        {"SelectTool", 19, [](CCG770& m) { return m.SelectTool(2); }},
        {"ReturnTool", 20, [](CCG770& m) { return m.ReturnTool(2); }},
        // Its wait for the machine to stand still dispatches nothing: the machine is lost
        // by the call count, inside that wait.
        {"ReleaseTool", 0, [](CCG770& m) { return m.ReleaseTool(); }},
        {"SetMagazineCover", 22, [](CCG770& m) { return m.SetMagazineCover(1); }},
        {"MoveAbsolute", 14, [](CCG770& m) { return m.MoveAbsolute(5, 5, -5, 0, 0, 0, 10); }},
    };
    for (const Case& c : cases) {
        // Machine, settings and status are new for each case, so a lost connection recorded in one
        // cannot leak into the next. The emulator and m_devIo are shared and are reset by hand
        // below.
        TestMachine machine;
        MachineParam settings;
        settings.bUseATC = 1;
        MachineStatus status;
        // The unplugged device of the case before is opened again.
        ASSERT_EQ(kt316emu_clear_faults(Printer()), 1);
        // The close must come first: opening a name that is still open returns 1 without opening
        // the device again.
        ASSERT_EQ(m_devIo.CloseDevice(), 1);
        ASSERT_EQ(m_devIo.OpenDevice(QString::fromStdString(m_printer)), 1);
        ASSERT_EQ(machine.Initialize(QString::fromStdString(m_printer), &m_profile, &settings,
                                     &status, &m_devIo),
                  0);
        ASSERT_EQ(kt316emu_set_timing(Printer(), 0, 1000, 2), 1);
        const std::int32_t origin[4] = {};
        ASSERT_EQ(kt316emu_set_position(Printer(), origin), 1);
        kt316emu_clear_records();
        if (c.code == 0) {
            ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 20), 1);
        }
        // Clearing the log ties the error line counted below to this case.
        m_log.Clear();
        bool unplugged = false;
        // The fault is armed once, after the operation's own request has been recorded. Armed
        // earlier, it would hit the sending of the request and not the wait that follows it.
        PanelTimers panel(machine, status, [&] {
            if (!unplugged && c.code != 0 && CountRequests(c.code) > 0) {
                unplugged = true;
                kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1);
            }
        });

        EXPECT_EQ(c.operation(machine), 8) << c.name;

        // Keeps a case from passing although its request never appeared and the device was never
        // unplugged.
        EXPECT_TRUE(unplugged || c.code == 0) << c.name;
        EXPECT_EQ(machine.StopWaiting(), 1) << c.name;
        EXPECT_GE(m_log.Count(QStringLiteral("@ CCG770::SetError(0x100)")), 1) << c.name;
        // A wait that kept on polling with request 1 would run past this bound.
        EXPECT_LT(CountRequests(1), 1000) << c.name;
        EXPECT_EQ(machine.IsAtcBusy(), 0) << c.name;
        // The machine is declared before settings and status and so outlives them; finalizing here
        // happens while both still exist.
        machine.Finalize2();
    }
}

}  // namespace
