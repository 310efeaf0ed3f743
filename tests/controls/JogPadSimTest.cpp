/*
 * Runs the jog pad against the simulated machine, where a press really changes the position over
 * simulated time. The tests alternate pad events with simulation ticks and compare the distance
 * travelled.
 */
#include <memory>

#include "tests/controls/JogPadTestSupport.h"
#include "tests/machine/SimTestSupport.h"

namespace {

// The simulated machine, initialised, standing at X 100, Y 100, Z -10 mm.
class JogPadSimTest : public SimMachineTest {
protected:
    void SetUp() override {
        SimMachineTest::SetUp();
        ASSERT_EQ(Initialize(), 0);
        PlaceAt(100.0, 100.0, -10.0);
        m_dialog = std::make_unique<JogDialog>(&m_profile, &m_settings, &m_status, m_sim.get());
    }
    void TearDown() override {
        // The dialog points to the simulator, so it goes first.
        m_dialog.reset();
        SimMachineTest::TearDown();
    }
    std::unique_ptr<JogDialog> m_dialog;
};

TEST_F(JogPadSimTest, AContinuousPressMovesAtItsSpeedAndStopsOnRelease) {
    m_dialog->Pad().SetStepMode(CJogButton::kLowSpeed);
    m_dialog->Press(1271);
    ASSERT_EQ(m_dialog->Button(1271)->IsJogging(), 1);
    Ticks(30);  // 3 s at 200 mm/min
    const double travelled = Position()[0] - 100.0;
    // 200 mm/min for 3 s is 10 mm; the tolerance is the distance covered in 0.2 s, about 0.67 mm.
    EXPECT_NEAR(travelled, 200.0 / 60.0 * 3.0, 200.0 / 60.0 * 0.2);
    m_dialog->Release(1271);
    EXPECT_EQ(m_dialog->Button(1271)->IsJogging(), 0);
    const double stoppedAt = Position()[0];
    Ticks(10);
    // Allows 0.1 s of run-out, about 0.33 mm.
    EXPECT_NEAR(Position()[0], stoppedAt, 200.0 / 60.0 * 0.1 + 1e-9);
    EXPECT_EQ(m_dialog->Button(1271)->LockHolds(), 0);
}

TEST_F(JogPadSimTest, AHundredStepPressMovesOneMillimetreOnce) {
    m_dialog->Pad().SetStepMode(CJogButton::kHundredSteps);
    m_dialog->Press(1269);
    TicksUntilStill();
    // Ticks after the move has ended would reveal a repeated step.
    for (int i = 0; i < 10; ++i) {
        m_dialog->Button(1269)->Tick();
        Ticks(1);
    }
    m_dialog->Release(1269);
    TicksUntilStill();
    EXPECT_NEAR(Position()[0], 100.0 - 100 * m_profile.vReso[0], 1e-6);
}

}  // namespace
