#pragma once

#include <QPointer>

#include "shell/AppMachineUi.h"

class CWaitMessageDlg;

// The machine layer's dialogs as the program's windows: the wait message, the tool-gripped
// question, the command-set selection and its notice, the firmware update and the simulated
// machine's units.
class DialogMachineUi final : public AppMachineUi {
public:
    using AppMachineUi::AppMachineUi;
    ~DialogMachineUi() override;

    void OpenWaitMessage(CCGBase* machine, int iconKind, unsigned stringId) override;
    void CloseWaitMessage() override;
    int RunToolGrippedDialog(QObject* parent, CCGBase* machine, bool handyPanel) override;
    int RunCommandSetDialog(QObject* parent, CCGBase* machine, MachineParam* settings,
                            bool& closed) override;
    void RunCommandSetNotice(QObject* parent, MachineParam* settings) override;
    void RunFirmwareUpdateDialog(QObject* parent, CCGBase* machine) override;
    void RunConnectedUnitsDialog(ConnectedUnits& units) override;

private:
    QPointer<CWaitMessageDlg> m_waitMessage;
};
