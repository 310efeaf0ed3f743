#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "dialogs/CSimPanelDlg.h"
#include "dialogs/CToolDiaOffsetDlg.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"

namespace {

// A click as the window system delivers it, to the panel's window: a window that a modal
// dialog blocks does not get it.
void ClickInWindow(QWidget& window, int controlId) {
    QWidget* control = platform::FindControl<QWidget>(&window, controlId);
    const QPoint at = control->mapTo(&window, control->rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
}

// With the main window on screen and a machine dialog open modally, the Simulation Panel takes
// the operator's clicks: unticking the tool sensor reaches the status record, and its Normal
// Error makes the open dialog close by its error rule. The main window stays blocked.
TEST(SimPanelTest, ThePanelIsUsableWhileADialogIsOpenAndItsErrorClosesTheDialog) {
    constexpr int kMainButtonId = 1;
    QMainWindow main;
    auto* mainButton =
        platform::RegisterControl(new QPushButton(QStringLiteral("Pause")), kMainButtonId);
    main.setCentralWidget(mainButton);
    int mainClicks = 0;
    QObject::connect(mainButton, &QPushButton::clicked, [&] { ++mainClicks; });
    main.show();
    MachineParam settings;
    MachineStatus status;
    CSimPanelDlg panel;
    panel.Start(&settings, &status, nullptr);
    CToolDiaOffsetDlg dialog(&settings, &status);

    bool clicked = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(dialog.isVisible());
        ClickInWindow(main, kMainButtonId);
        ClickInWindow(panel, CSimPanelDlg::kToolSensorId);
        ClickInWindow(panel, CSimPanelDlg::kNormalErrorId);
        clicked = true;
        if (status.stateFlags[kErrorFlag] != 1) {
            dialog.reject();  // the click did not reach the panel: end the dialog, the test fails
        }
    });
    EXPECT_EQ(dialog.exec(), platform::kIdCancel);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(mainClicks, 0) << "the main window is still blocked";
    EXPECT_EQ(status.toolSensorState, 4);
    EXPECT_EQ(status.stateFlags[kErrorFlag], 1);
    EXPECT_TRUE(status.errorIds.contains(CSimPanelDlg::kErrorId));
    EXPECT_EQ(dialog.parentWidget(), nullptr);
}

// While the main window is up, a close (Alt+F4, a close box) is refused: the panel stays on
// screen. Once the main window has closed, the program's quit closes the panel too.
TEST(SimPanelTest, ACloseIsRefusedWhileTheMainWindowIsUp) {
    QMainWindow main;
    main.setCentralWidget(new QPushButton(QStringLiteral("Pause")));
    main.show();
    MachineParam settings;
    MachineStatus status;
    CSimPanelDlg panel;
    panel.Start(&settings, &status, nullptr);
    ASSERT_TRUE(panel.isVisible());
    EXPECT_FALSE(panel.windowHandle()->close());
    EXPECT_FALSE(panel.close());
    EXPECT_TRUE(panel.isVisible());
    main.close();
    EXPECT_TRUE(panel.close());
    EXPECT_FALSE(panel.isVisible());
}

struct PlacementCase {
    const char* what;
    QRect available;
    QRect mainFrame;
    QPoint expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.what;
}

class SimPanelPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

const QSize kPanel(340, 220);

// The panel keeps its point where it fits; else it goes beside the main window where there is
// room, else inside the available area; it never leaves the area.
TEST_P(SimPanelPlacementTest, ThePanelIsPlacedInsideTheAvailableArea) {
    const PlacementCase& c = GetParam();
    const QPoint at = CSimPanelDlg::PlacedPosition(kPanel, c.available, c.mainFrame);
    EXPECT_EQ(at, c.expected);
    EXPECT_TRUE(c.available.contains(QRect(at, kPanel)));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SimPanelPlacementTest,
    ::testing::Values(PlacementCase{"1920x1080: its own point", QRect(0, 0, 1920, 1050),
                                    QRect(0, 0, 1000, 700), QPoint(300, 600)},
                      PlacementCase{"1280x800: right of the main window", QRect(0, 0, 1280, 770),
                                    QRect(0, 0, 900, 700), QPoint(900, 0)},
                      PlacementCase{"1280x800: below the main window", QRect(0, 0, 1280, 770),
                                    QRect(100, 0, 1100, 500), QPoint(300, 500)},
                      PlacementCase{"1024x600: left of the main window", QRect(0, 0, 1024, 570),
                                    QRect(400, 0, 624, 570), QPoint(60, 0)},
                      PlacementCase{"1024x600: no room beside a full-screen main window",
                                    QRect(0, 0, 1024, 570), QRect(0, 0, 1024, 570),
                                    QPoint(300, 350)},
                      PlacementCase{"1024x600: no main window", QRect(0, 0, 1024, 600), QRect(),
                                    QPoint(300, 380)}));

// The shown panel goes where the rule puts it for its screen and the main window, inside the
// screen's available area.
TEST(SimPanelTest, TheShownPanelIsPlacedByTheRuleOnItsScreen) {
    QMainWindow main;
    main.setCentralWidget(new QPushButton(QStringLiteral("Pause")));
    main.setGeometry(0, 0, 300, 200);
    main.show();
    MachineParam settings;
    MachineStatus status;
    CSimPanelDlg panel;
    panel.Start(&settings, &status, nullptr);
    const QRect available = panel.screen()->availableGeometry();
    EXPECT_EQ(panel.frameGeometry().topLeft(),
              CSimPanelDlg::PlacedPosition(panel.frameGeometry().size(), available,
                                           main.frameGeometry()));
    EXPECT_TRUE(available.contains(panel.frameGeometry()));
}

}  // namespace
