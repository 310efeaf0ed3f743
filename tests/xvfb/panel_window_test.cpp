// The panel in a real window on the virtual X display, over the machine on the emulator: the
// readouts follow the machine in machine coordinates, the job is paused and the VIEW button
// clicked in the window, and closing the window ends the document, also when the window system
// asks for the close.
#include <QComboBox>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/PanelIds.h"
#include "kt316emu.h"
#include "machine/SlotProtocol.h"
#include "platform/ControlMap.h"
#include "tests/panel/PanelTestSupport.h"

using namespace panel_ids;

namespace {

// Machine coordinates in the combo of the native command set.
constexpr int kMachineCoordEntry = 1;
constexpr int kMachineCoordSys = 10;
constexpr std::uint32_t kWorkingBit = 1u << 6;

class PanelWindowTest : public PanelTest {
protected:
    template <class Widget = QWidget>
    Widget* Find(int id) const {
        return platform::FindControl<Widget>(&View(), id);
    }
    void Click(int id) {
        auto* button = Find<QPushButton>(id);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Timer-1 ticks until X and Y show these texts, the window's events handled between them;
    // bounded, with room for a loaded machine.
    bool TicksUntilShown(const std::string& x, const std::string& y) {
        for (int i = 0; i < 2000; ++i) {
            Tick();
            if (ControlText(kXValue) == x && ControlText(kYValue) == y) {
                return true;
            }
            QTest::qWait(5);
        }
        return false;
    }
};

TEST_F(PanelWindowTest, TheReadoutsFollowTheMachineAndTheViewButtonIsSentWhilePaused) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(App().MainFrame(), 20000));
    auto* combo = Find<QComboBox>(kCoordCombo);
    combo->setCurrentIndex(kMachineCoordEntry);
    emit combo->activated(kMachineCoordEntry);
    ASSERT_EQ(Doc().Settings().eCoordSys, kMachineCoordSys);
    PlaceAtCounts(12000, -25000, -5000, 0);
    kt316emu_set_condition_bits(Printer(), kWorkingBit);
    ASSERT_TRUE(TicksUntilShown("12.000", "-25.000"));

    Click(kPauseButton);
    Tick();
    ASSERT_EQ(Doc().Status().paused, 1);
    kt316emu_clear_records();
    Click(kMoveToViewButton);
    EXPECT_EQ(CountRequests(slot::kMoveToView), 1);
    // Disabled while the request runs; the next tick enables them again. (The emulated
    // machine holds its motion while paused, so the travel itself shows only once resumed.)
    Tick();
    EXPECT_TRUE(Find<QPushButton>(kMoveToViewButton)->isEnabled());

    // The connection ends in two steps from the top of the event loop.
    App().MainFrame()->close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Doc().IsClosed(); }, 20000));
}

// The close box of the idle panel: the one request a window manager sends ends the document.
TEST_F(PanelWindowTest, OneCloseRequestOfTheWindowSystemEndsTheIdlePanel) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(App().MainFrame(), 20000));
    Tick();
    QProcess closeWindow;
    closeWindow.start(QStringLiteral(CLOSE_WINDOW_PATH), {App().MainFrame()->windowTitle()});
    ASSERT_TRUE(closeWindow.waitForFinished(20000));
    ASSERT_EQ(closeWindow.exitCode(), 0)
        << "no window titled " << App().MainFrame()->windowTitle().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Doc().IsClosed(); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !App().MainFrame()->isVisible(); }, 20000));
}

}  // namespace
