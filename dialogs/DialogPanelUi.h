#pragma once

#include "app/PanelUi.h"

// The panel's questions as the program's dialogs, owned by the main window.
class DialogPanelUi final : public PanelUi {
public:
    void RunHandyPanelWait(CCGBase* machine, MachineStatus* status) override;
    void RunEmergencyStop() override;
    int RunNoResponse(MachineParam* settings) override;
    int RunStopCutting(CCGBase* machine) override;
};
