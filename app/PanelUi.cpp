#include "app/PanelUi.h"

#include "platform/MessageBoxCodes.h"

namespace {

class SilentPanelUi final : public PanelUi {
public:
    void RunHandyPanelWait(CCGBase*, MachineStatus*) override {}
    void RunEmergencyStop() override {}
    int RunNoResponse(MachineParam*) override { return platform::kIdCancel; }
    int RunStopCutting(CCGBase*) override { return platform::kIdCancel; }
};

SilentPanelUi g_silent;
PanelUi* g_ui = nullptr;

}  // namespace

PanelUi& PanelUi::Get() {
    return g_ui ? *g_ui : g_silent;
}

// The pointer is only borrowed: an installed object must outlive its use here, and the returned
// one can be handed back to restore it.
PanelUi* PanelUi::Set(PanelUi* ui) {
    PanelUi* previous = g_ui;
    g_ui = ui;
    return previous;
}
