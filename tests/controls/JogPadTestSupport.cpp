/*
 * Builds a window with the jog buttons, joins them to a pad and turns control ids into mouse
 * events. The constructor registers each button under its id, which is how Button() finds it
 * later. Press() and Release() then aim at the centre of that button's hit ellipse.
 */
#include "tests/controls/JogPadTestSupport.h"

#include <QGridLayout>
#include <QTest>

#include "controls/FormatConstants.h"
#include "platform/ControlMap.h"

namespace {

std::size_t IndexOf(int controlId) {
    for (std::size_t i = 0; i < JogDialog::kIds.size(); ++i) {
        if (JogDialog::kIds[i] == controlId) {
            return i;
        }
    }
    // An unknown id falls back to the first button's rectangle, so callers must pass an id from
    // kIds.
    return 0;
}

}  // namespace

JogDialog::JogDialog(MachineProfile* profile, MachineParam* settings, MachineStatus* status,
                     CCGBase* machine)
    : m_window(std::make_unique<QWidget>()) {
    auto* layout = new QGridLayout(m_window.get());
    std::array<CJogButton*, CJogPad::kButtons> buttons{};
    for (std::size_t i = 0; i < kIds.size(); ++i) {
        buttons[i] = platform::RegisterControl(new CJogButton, kIds[i]);
        // The layout makes the window the parent, so the window deletes the buttons. They stand
        // four to a row: index 5 goes to row 1, column 1.
        layout->addWidget(buttons[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    m_pad.Create(buttons);
    m_pad.EnableRotaryButtons(1);
    // The pad reports movement through the address of moved.
    m_pad.Attach({profile, settings, status, machine}, &moved);
    m_window->show();
}

CJogButton* JogDialog::Button(int controlId) const {
    return platform::FindControl<CJogButton>(m_window.get(), controlId);
}

QPoint JogDialog::Centre(int controlId) {
    const formats::LayoutRect& r = formats::kJogPadRects[IndexOf(controlId)];
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void JogDialog::Press(int controlId, int ticks) {
    CJogButton* button = Button(controlId);
    QTest::mousePress(button, Qt::LeftButton, {}, Centre(controlId));
    for (int i = 0; i < ticks; ++i) {
        button->Tick();
    }
}

void JogDialog::Release(int controlId) {
    QTest::mouseRelease(Button(controlId), Qt::LeftButton, {}, Centre(controlId));
}
