#pragma once

class CCGBase;
class MachineParam;
class MachineStatus;

// The modal dialogs the operation panel shows. The dialogs layer implements it with windows;
// tests script it. Results are the message-box values (kIdOk, kIdCancel...).
class PanelUi {
public:
    virtual ~PanelUi() = default;

    // The machine is moved from its handy panel; ends when the move is over or on an error.
    virtual void RunHandyPanelWait(CCGBase* machine, MachineStatus* status) = 0;
    // The machine made an emergency stop.
    virtual void RunEmergencyStop() = 0;
    // The machine stopped answering: kIdOk = re-seek, anything else = quit.
    virtual int RunNoResponse(MachineParam* settings) = 0;
    // Confirms that the paused job is to be stopped: kIdOk = quit cutting.
    virtual int RunStopCutting(CCGBase* machine) = 0;

    // The interface in use; until one is installed, a stand-in that shows nothing and answers
    // quit and cancel.
    static PanelUi& Get();
    // Installs an implementation (null: the stand-in) and returns the one it replaces.
    static PanelUi* Set(PanelUi* ui);
};
