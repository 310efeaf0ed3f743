/*
 * Checks what CCGBase does by itself, without a device: spindle speed limits, conversion of
 * relative targets, stop and cancel flags, and the answers of its default methods. BaseMachine
 * makes the inherited members public, so tests can set the state a method reads and inspect the
 * state it leaves. The spindle tests share a fixture that initializes the machine with one filled
 * spindle unit. The starting values of MachineStatus are checked at the end.
 */
#include "machine/CCGBase.h"

#include <gtest/gtest.h>

#include <QObject>

#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"

namespace {

// The base with its members in view.
class BaseMachine : public CCGBase {
public:
    using CCGBase::m_absoluteMode;
    using CCGBase::m_cancel;
    using CCGBase::m_errorDetail;
    using CCGBase::m_moveSpeed;
    using CCGBase::m_outputHours;
    using CCGBase::m_outputMinutes;
    using CCGBase::m_profile;
    using CCGBase::m_settings;
    using CCGBase::m_spindleSpeed;
    using CCGBase::m_status;
    using CCGBase::m_stop;
};

// The machine keeps pointers to the three records, so they are declared before it and destroyed
// after it.
class CCGBaseSpindleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Unit 1 alone gets limits here, and nSpindle has to select it before Initialize, which
        // takes the starting speed from the selected unit's minimum.
        m_profile.spindleProfiles[1] =
            SpindleProfile{.nMinRev = 5000, .nMaxRev = 50000, .nRevReso = 100};
        m_settings.nSpindle = 1;
        m_machine.Initialize("KT-316", &m_profile, &m_settings, &m_status, nullptr);
    }
    int Speed() {
        // Starting from -1 exposes a GetSpindleSpeed that returns 0 without writing a speed.
        int rpm = -1;
        EXPECT_EQ(m_machine.GetSpindleSpeed(rpm), 0);
        return rpm;
    }
    MachineProfile m_profile;
    MachineParam m_settings;
    MachineStatus m_status;
    BaseMachine m_machine;
};

}  // namespace

TEST(CCGBase, AFreshMachineMovesAbsolutelyAt600) {
    BaseMachine machine;
    EXPECT_EQ(machine.m_absoluteMode, 1);
    EXPECT_EQ(machine.m_moveSpeed, 600.0);
    EXPECT_EQ(machine.m_profile, nullptr);
    EXPECT_EQ(machine.m_status, nullptr);
}

// Comparing addresses shows that the records are not copied. Later changes by the caller, such as
// a new nRevReso or nSpindle, therefore affect the next call.
TEST_F(CCGBaseSpindleTest, InitializeKeepsTheRecordsAndStartsAtTheSelectedMinimum) {
    EXPECT_EQ(m_machine.m_profile, &m_profile);
    EXPECT_EQ(m_machine.m_settings, &m_settings);
    EXPECT_EQ(m_machine.m_status, &m_status);
    EXPECT_EQ(Speed(), 5000);
}

// A request is limited to 5000..50000 and then brought down to a multiple of 100. 12399 gives
// 12300, so the step rounds down and not to the nearest. A changed value is no error: the result
// is 0 either way, and the caller has to read the speed back.
TEST_F(CCGBaseSpindleTest, SpeedIsClampedAndStepped) {
    const std::pair<int, int> cases[] = {{3000, 5000}, {12345, 12300}, {60000, 50000},
                                         {5000, 5000}, {50000, 50000}, {12399, 12300}};
    for (const auto& [asked, kept] : cases) {
        EXPECT_EQ(m_machine.SetSpindleSpeed(asked), 0);
        EXPECT_EQ(Speed(), kept) << "asked " << asked;
    }
}

TEST_F(CCGBaseSpindleTest, AUnitWithoutAPositiveStepKeepsThePreviousSpeed) {
    // Leaves 12300, which differs from both the minimum 5000 and the 20000 asked for below, so
    // keeping the speed can be told from resetting or accepting it.
    m_machine.SetSpindleSpeed(12345);
    for (int step : {0, -100}) {
        m_profile.spindleProfiles[1].nRevReso = step;
        EXPECT_EQ(m_machine.SetSpindleSpeed(20000), 0);
        EXPECT_EQ(Speed(), 12300);
    }
}

// Both calls return 0 although the speed stays at 5000, so the result does not tell the caller
// that the selection was unusable.
TEST_F(CCGBaseSpindleTest, ASelectionOutsideTheUnitsChangesNothing) {
    m_settings.nSpindle = 4;
    EXPECT_EQ(m_machine.SetSpindleSpeed(12345), 0);
    EXPECT_EQ(Speed(), 5000);
    m_settings.nSpindle = -1;
    EXPECT_EQ(m_machine.SetSpindleSpeed(12345), 0);
    EXPECT_EQ(Speed(), 5000);
}

// The two getters treat their arguments differently: the error detail is overwritten with zeros,
// while the offsets keep what the caller put in. A caller of GetCommonOffset must set its triples
// beforehand.
TEST(CCGBase, ErrorDetailIsZeroedAndCommonOffsetUntouched) {
    CCGBase machine;
    std::array<int, 6> detail{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(machine.GetErrorDetail(detail), 0);
    EXPECT_EQ(detail, (std::array<int, 6>{}));

    CCGBase::Triple xyz{1.5, 2.5, 3.5};
    CCGBase::Triple abc{4.5, 5.5, 6.5};
    machine.GetCommonOffset(xyz, abc);
    EXPECT_EQ(xyz, (CCGBase::Triple{1.5, 2.5, 3.5}));
    EXPECT_EQ(abc, (CCGBase::Triple{4.5, 5.5, 6.5}));
}

// In absolute mode the targets pass through unchanged. With m_absoluteMode 0 the current position
// is added in place: 10 + 1 = 11, 20 - 2 = 18, -5 + 0.5 = -4.5, and 90 - 45 = 45 for the first
// angle. These values are exact in binary, so they can be compared with EXPECT_EQ.
TEST(CCGBase, RelativeTargetsBecomeAbsolute) {
    BaseMachine machine;
    const CCGBase::Triple xyz{10.0, 20.0, -5.0};
    const CCGBase::Triple abc{90.0, 0.0, 0.0};
    CCGBase::Triple targetXyz{1.0, -2.0, 0.5};
    CCGBase::Triple targetAbc{-45.0, 0.0, 0.0};

    machine.ToAbsoluteTarget(xyz, abc, targetXyz, targetAbc);
    EXPECT_EQ(targetXyz, (CCGBase::Triple{1.0, -2.0, 0.5}));
    EXPECT_EQ(targetAbc, (CCGBase::Triple{-45.0, 0.0, 0.0}));

    machine.m_absoluteMode = 0;
    machine.ToAbsoluteTarget(xyz, abc, targetXyz, targetAbc);
    EXPECT_EQ(targetXyz, (CCGBase::Triple{11.0, 18.0, -4.5}));
    EXPECT_EQ(targetAbc, (CCGBase::Triple{45.0, 0.0, 0.0}));
}

TEST(CCGBase, StopsAndCancelSetTheirFlags) {
    BaseMachine machine;
    EXPECT_EQ(machine.CancelOutput(), 0);
    EXPECT_EQ(machine.m_cancel, 1);
    EXPECT_EQ(machine.m_stop, 0);
    for (int (CCGBase::*stop)() :
         {&CCGBase::StopJob, &CCGBase::StopMovement, &CCGBase::StopMovementOnce}) {
        // Reset in each round, so that every one of the three methods has to set the flag itself.
        machine.m_stop = 0;
        EXPECT_EQ((machine.*stop)(), 0);
        EXPECT_EQ(machine.m_stop, 1);
    }
}

TEST(CCGBase, DefaultsThatAnswerOrReportSomething) {
    BaseMachine machine;
    MachineStatus status;
    // Cleared first, because a new status already starts as connected and would hide a PollStatus
    // that writes nothing.
    status.connected = 0;
    EXPECT_EQ(machine.PollStatus(&status, 10), 0);
    EXPECT_EQ(status.connected, 1);

    machine.m_errorDetail = 1;
    EXPECT_EQ(machine.IsErrorPresent(), 1);

    machine.m_outputHours = 2;
    machine.m_outputMinutes = 41;
    int hours = 0;
    int minutes = 0;
    EXPECT_EQ(machine.GetOutputTime(hours, minutes), 0);
    EXPECT_EQ(hours, 2);
    EXPECT_EQ(minutes, 41);

    // The simulated side has no lock and no probe: these succeed.
    EXPECT_EQ(machine.ProbeMachine("KT-316", nullptr), 1);
    EXPECT_EQ(machine.LockPort(1, 0), 1);
    EXPECT_EQ(machine.LockPort(0, 1), 1);
    std::uint8_t image[589] = {};
    // The transfer reports success but does not touch size, so -1 survives; a caller cannot take
    // the result 1 as proof that a size was written.
    int size = -1;
    EXPECT_EQ(machine.TransferParamImage(image, size, 0), 1);
    EXPECT_EQ(size, -1);
    // The entry put in beforehand shows that the list is neither cleared nor extended.
    QStringList items{"kept"};
    EXPECT_EQ(machine.GetSelfCheckItems(items), 1);
    EXPECT_EQ(items, QStringList{"kept"});
    EXPECT_EQ(machine.GetCurrentTool(), 0);
}

// The queued call is posted to the thread of receiver, which is this one, and runs only when
// events are dispatched. A count of 1 right after PumpMessages therefore shows that it delivered
// the event before returning.
TEST(CCGBase, PumpMessagesDispatchesAndAsksToGoOn) {
    CCGBase machine;
    QObject receiver;
    int dispatched = 0;
    QMetaObject::invokeMethod(
        &receiver, [&] { ++dispatched; }, Qt::QueuedConnection);
    EXPECT_EQ(machine.PumpMessages(), 1);
    EXPECT_EQ(dispatched, 1);
}

// A status that has not been polled yet already reads as a connected machine with covers at 3 and
// no errors.
TEST(MachineStatus, StartsConnectedWithFullOverridesAndClosedCovers) {
    const MachineStatus status;
    EXPECT_EQ(status.connected, 1);
    EXPECT_EQ(status.spindleOverride, 100);
    EXPECT_EQ(status.cutOverride, 100);
    EXPECT_EQ(status.moveOverride, 100);
    EXPECT_EQ(status.spindleCover, 3);
    EXPECT_EQ(status.mainCover, 3);
    EXPECT_EQ(status.magazineCover, 3);
    EXPECT_EQ(status.stateFlags, (std::array<int, 10>{}));
    EXPECT_TRUE(status.errorIds.isEmpty());
    EXPECT_TRUE(status.errorTexts.isEmpty());
}
