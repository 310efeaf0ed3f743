#ifndef MACHINE_MACHINEUI_H
#define MACHINE_MACHINEUI_H

#include <QString>

class CCGBase;
class MachineParam;
class QObject;

// Option units the operator says are connected to the simulated machine.
struct ConnectedUnits {
    bool atc = true;
    bool rotaryAxis = true;
    bool handyPanel = true;
};

// Everything a machine operation shows to the operator: message boxes, the dialogs it opens
// and the versions it reports. The application implements it with widgets; tests script it.
// Box types and results are the values of platform/MessageBoxCodes.h.
class MachineUi {
public:
    virtual ~MachineUi() = default;

    // Message boxes with the caption "Corvane", owned by the main window; they return the
    // button pressed.
    virtual int MessageBoxIdType(unsigned stringId, unsigned type) = 0;
    virtual int MessageBoxTextType(const QString& text, unsigned type) = 0;

    // Versions the machine reports, for the About box.
    virtual void SetFirmwareVersion(const QString& version) = 0;
    virtual void SetBooterVersion(const QString& version) = 0;

    // The modeless wait message (string 6600 or 6601) while the machine sets itself up or
    // skips data; it watches the machine on its own until it is closed.
    virtual void OpenWaitMessage(CCGBase* machine, int iconKind, unsigned stringId) = 0;
    virtual void CloseWaitMessage() = 0;
    // A tool is still gripped: 1 = button 1 (OK or Forced Release), 2 = button 2, Escape,
    // the close box or a machine that stopped answering.
    virtual int RunToolGrippedDialog(QObject* parent, CCGBase* machine, bool handyPanel) = 0;
    // The command-set selection: 1 after Set, 2 otherwise; closed tells whether the operator
    // closed it without a choice.
    virtual int RunCommandSetDialog(QObject* parent, CCGBase* machine, MachineParam* settings,
                                    bool& closed) = 0;
    virtual void RunCommandSetNotice(QObject* parent, MachineParam* settings) = 0;
    virtual void RunFirmwareUpdateDialog(QObject* parent, CCGBase* machine) = 0;
    // The connected-units question of the simulated machine; units holds the answers.
    virtual void RunConnectedUnitsDialog(ConnectedUnits& units) = 0;

    // The interface in use. Until the application installs one, a stand-in without operator
    // answers: every box returns Cancel, every dialog ends as cancelled, nothing is shown.
    static MachineUi& Get();
    // Installs an implementation (null: the stand-in) and returns the one it replaces.
    static MachineUi* Set(MachineUi* ui);
};

#endif
