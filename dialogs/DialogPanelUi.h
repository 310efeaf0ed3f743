#pragma once

#include "app/PanelUi.h"

// The panel's questions as the program's dialogs, owned by the main window.
class DialogPanelUi final : public PanelUi {
public:
    void RunHandyPanelWait(CCGBase* machine, MachineStatus* status) override;
    void RunEmergencyStop() override;
    int RunNoResponse(MachineParam* settings) override;
    // The Stop Cutting dialog is not part of the program yet: the job stays paused.
    int RunStopCutting(CCGBase* machine) override;
};
