#ifndef MACHINE_NOOPERATORUI_H
#define MACHINE_NOOPERATORUI_H

#include "machine/MachineUi.h"
#include "platform/MessageBoxCodes.h"

// A machine interface without an operator: every box returns Cancel, every dialog ends as
// cancelled, nothing is shown. The stand-in until the program installs its own, and the base of
// an implementation that answers only some of the calls.
class NoOperatorUi : public MachineUi {
public:
    int MessageBoxIdType(unsigned, unsigned) override { return platform::kIdCancel; }
    int MessageBoxTextType(const QString&, unsigned) override { return platform::kIdCancel; }
    void SetFirmwareVersion(const QString&) override {}
    void SetBooterVersion(const QString&) override {}
    void OpenWaitMessage(CCGBase*, int, unsigned) override {}
    void CloseWaitMessage() override {}
    int RunToolGrippedDialog(QObject*, CCGBase*, bool) override { return 2; }
    int RunCommandSetDialog(QObject*, CCGBase*, MachineParam*, bool& closed) override {
        closed = true;
        return 2;
    }
    void RunCommandSetNotice(QObject*, MachineParam*) override {}
    void RunFirmwareUpdateDialog(QObject*, CCGBase*) override {}
    void RunConnectedUnitsDialog(ConnectedUnits&) override {}
};

#endif
