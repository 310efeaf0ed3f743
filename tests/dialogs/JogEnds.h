#ifndef TESTS_DIALOGS_JOGENDS_H
#define TESTS_DIALOGS_JOGENDS_H

#include <functional>
#include <memory>
#include <vector>

#include <QPoint>

#include "dialogs/CJogDialog.h"

class CJogButton;
class MachineStatus;

// The ways an operator ends a continuous jog in a jog dialog, by mouse: each leaves the press
// of the X+ button started by StartJog. The dialog is gone after those that close it.
struct JogEnd {
    const char* name;
    // The press ends by a release of the mouse button, which stops the machine exactly once.
    bool released;
    std::function<void(std::unique_ptr<CJogDialog>& dialog, CJogButton& button)> act;
};
const std::vector<JogEnd>& JogEnds();

// The X+ button of the dialog's pad, and the centre of its hit ellipse.
CJogButton& XPlusButton(CJogDialog& dialog);
QPoint XPlusCentre();
// A continuous X+ press at low speed that has started its jog; then a tick of the dialog
// with a status record that says the machine does not move, which lets the dialog clear the
// button's running flag.
void StartJog(CJogDialog& dialog, MachineStatus& status);

#endif
