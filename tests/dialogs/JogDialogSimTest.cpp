#include <functional>
#include <memory>

#include "app/CCorvaneApp.h"
#include "app/CDocumentBase.h"
#include "app/JogDialogState.h"
#include "controls/CJogButton.h"
#include "dialogs/CSetBasePointDlg.h"
#include "dialogs/CToolMoveDlg.h"
#include "tests/dialogs/JogEnds.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/SimTestSupport.h"

namespace {

// The jog dialogs over the simulated machine with its worker thread, standing at X 100,
// Y 100, Z -10 mm, with the application object for the message boxes.
class JogDialogSimTest : public SimMachineTest {
protected:
    void SetUp() override {
        SimMachineTest::SetUp();
        ASSERT_EQ(Initialize(), 0);
        PlaceAt(100.0, 100.0, -10.0);
    }

    template <class Dialog>
    std::unique_ptr<CJogDialog> Open() {
        auto dialog = std::make_unique<Dialog>(
            MachineRecords{&m_profile, &m_settings, &m_status, m_sim.get()}, [](int) {}, &m_state);
        dialog->show();
        return dialog;
    }

    ScriptedPower m_power;
    CCorvaneApp m_app{AppEnvironment{}, m_power, nullptr};
    ScriptedMessageBoxes m_boxes;
    JogDialogState m_state;
};

// Each end of a continuous jog stops the axis where it is, although the dialog's timer has
// read a status record that says the machine stands still.
TEST_F(JogDialogSimTest, EveryEndOfAJogStopsTheSimulatedMachine) {
    const std::function<std::unique_ptr<CJogDialog>()> opens[] = {
        [this] { return Open<CToolMoveDlg>(); },
        [this] { return Open<CSetBasePointDlg>(); },
    };
    for (const auto& open : opens) {
        for (const JogEnd& end : JogEnds()) {
            SCOPED_TRACE(end.name);
            std::unique_ptr<CJogDialog> dialog = open();
            const double start = Position()[0];
            StartJog(*dialog, m_status);
            CJogButton& button = XPlusButton(*dialog);
            ASSERT_TRUE(button.HasStartedJog());
            Ticks(10);  // 1 s at 200 mm/min
            ASSERT_GT(Position()[0], start + 1.0);
            end.act(dialog, button);
            Ticks(1);
            const double stoppedAt = Position()[0];
            Ticks(20);
            EXPECT_DOUBLE_EQ(Position()[0], stoppedAt);
            EXPECT_FALSE(Motion().moving);
        }
    }
}

}  // namespace
