#ifndef TESTS_DIALOGS_DIALOGTESTSUPPORT_H
#define TESTS_DIALOGS_DIALOGTESTSUPPORT_H

#include <memory>
#include <vector>

#include <QString>

#include "app/CCorvaneApp.h"
#include "platform/PowerService.h"
#include "tests/guisupport/ScriptedServices.h"

class QWidget;

// The application object the dialogs show their message boxes through, not started, with
// English texts and a scripted operator; installed for its lifetime.
class DialogOperator {
public:
    DialogOperator();
    ~DialogOperator();

    // The texts of the message boxes shown so far, in order.
    std::vector<QString> Texts() const;

    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs files;

private:
    ScriptedPower m_power;
    std::unique_ptr<CCorvaneApp> m_app;
};

// The button under the id, clicked with the mouse.
void ClickButton(QWidget* dialog, int id);
bool ButtonEnabled(QWidget* dialog, int id);

#endif
