#include "machine/MachineUi.h"

#include "platform/MessageBoxCodes.h"

namespace {

class NoOperatorUi final : public MachineUi {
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

NoOperatorUi g_noOperator;
MachineUi* g_ui = &g_noOperator;

}  // namespace

MachineUi& MachineUi::Get() {
    return *g_ui;
}

MachineUi* MachineUi::Set(MachineUi* ui) {
    MachineUi* previous = g_ui;
    g_ui = ui ? ui : &g_noOperator;
    return previous;
}
