/*
 * Starts a continuous X+ jog with simulated mouse events and supplies a table of ways to end it,
 * by release, by closing or by destroying the dialog. A test calls StartJog, then runs one entry's
 * action on the same dialog and button.
 */
#include "tests/dialogs/JogEnds.h"

#include <QAbstractButton>
#include <QTest>

#include "controls/CJogButton.h"
#include "controls/FormatConstants.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"

namespace {

// Index of the button in the pad and of its rectangle in the layout table; both must use the same
// order.
constexpr std::size_t kXPlus = 5;

// A point of the dialog outside every jog button.
QPoint Background(const CJogDialog& dialog) {
    // Two pixels in from the lower right corner: (398, 298) in a dialog of 400 by 300.
    return {dialog.width() - 2, dialog.height() - 2};
}

}  // namespace

CJogButton& XPlusButton(CJogDialog& dialog) {
    return *dialog.Pad().Button(kXPlus);
}

QPoint XPlusCentre() {
    const formats::LayoutRect& r = formats::kJogPadRects[kXPlus];
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void StartJog(CJogDialog& dialog, MachineStatus& status) {
    dialog.OnStepMode(CJogButton::kLowSpeed);
    CJogButton& button = XPlusButton(dialog);
    QTest::mousePress(&button, Qt::LeftButton, {}, XPlusCentre());
    // Called directly, so the jog starts without waiting for the button's own timer.
    button.Tick();
    status.moving = 0;
    dialog.OnTimer(CMachineDialog::kTimerId);
}

const std::vector<JogEnd>& JogEnds() {
    // Built once and kept, so the returned reference stays valid.
    static const std::vector<JogEnd> ends = {
        {"dragged off the button and released on the dialog", true,
         [](std::unique_ptr<CJogDialog>& d, CJogButton& b) {
             // The move goes to the pressed button, so the dialog's point is converted through
             // global coordinates into the button's own.
             QTest::mouseMove(&b, b.mapFromGlobal(d->mapToGlobal(Background(*d))));
             QTest::mouseRelease(d.get(), Qt::LeftButton, {}, Background(*d));
         }},
        {"released off the button", true,
         [](std::unique_ptr<CJogDialog>&, CJogButton& b) {
             // Negative coordinates lie left of and above the button's own area.
             QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(-60, -60));
         }},
        {"released on the button", true,
         [](std::unique_ptr<CJogDialog>&, CJogButton& b) {
             QTest::mouseRelease(&b, Qt::LeftButton, {}, XPlusCentre());
         }},
        {"dialog closed by its close box", false,
         [](std::unique_ptr<CJogDialog>& d, CJogButton&) { d->close(); }},
        {"Close", false,
         [](std::unique_ptr<CJogDialog>& d, CJogButton&) {
             // The button named Close carries the OK id.
             QTest::mouseClick(platform::FindControl<QAbstractButton>(d.get(), platform::kIdOk),
                               Qt::LeftButton);
         }},
        {"dialog destroyed", false, [](std::unique_ptr<CJogDialog>& d, CJogButton&) { d.reset(); }},
    };
    return ends;
}
