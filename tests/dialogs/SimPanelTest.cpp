#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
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

constexpr std::size_t kErrorFlag = 9 - 1;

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

}  // namespace
