#ifndef TESTS_CONTROLS_JOGPADTESTSUPPORT_H
#define TESTS_CONTROLS_JOGPADTESTSUPPORT_H

#include <array>
#include <memory>

#include <QWidget>

#include "controls/CJogButton.h"
#include "controls/CJogPad.h"

// A dialog with the thirteen jog buttons in the dialogs' order, set up as the dialogs set
// them up, shown offscreen.
class JogDialog {
public:
    static constexpr std::array<int, CJogPad::kButtons> kIds{
        1366, 1265, 1268, 1269, 1270, 1271, 1272, 1273, 1274, 1365, 1266, 1363, 1364};

    JogDialog(MachineProfile* profile, MachineParam* settings, MachineStatus* status,
              CCGBase* machine);

    QWidget& Window() { return *m_window; }
    CJogPad& Pad() { return m_pad; }
    // The button with the control id; null once it was destroyed.
    CJogButton* Button(int controlId) const;
    // The centre of the button's hit ellipse.
    static QPoint Centre(int controlId);

    // Presses the button at its centre and lets its timer tick.
    void Press(int controlId, int ticks = 1);
    void Release(int controlId);

    int moved = 0;

private:
    std::unique_ptr<QWidget> m_window;
    CJogPad m_pad;
};

#endif
