#pragma once

#include <functional>
#include <memory>

#include "controls/MachineRecords.h"

class CCorvaneDoc;
class CMachineDialog;
class CServiceModeDlg;

namespace platform {
class CommandRouter;
class ExchangeDialog;
}  // namespace platform

// The document's menu commands: each command id has one row in DocumentCommands.cpp with the
// rule that enables it and the handler that opens its dialog. Handlers act only while the
// machine is ready (the service mode excepted).
class CDocumentCommands final {
public:
    // When a command is enabled: the command-enable flag, and for some a machine option.
    enum class Rule { kCommands, kAtc, kNcCode, kRotaryAxis, kAlways };

    explicit CDocumentCommands(CCorvaneDoc& document);
    ~CDocumentCommands();

    // Joins every row that has a handler to the router.
    void Register(platform::CommandRouter& router);

    static bool Allows(Rule rule, CCorvaneDoc& document);
    // The rule of a command of the table; kAlways for an id the table does not hold.
    static Rule RuleOf(int commandId);

    // Runs the dialog modally as every document command does: it is given its remembered
    // centre (a key of 0: none), it is the open dialog while it runs, and its centre is
    // remembered afterwards whatever the result. Returns the dialog's result.
    int RunDialog(CMachineDialog& dialog, int positionKey);
    // A dialog without a remembered centre: it is only the open dialog while it runs.
    int RunDialog(platform::ExchangeDialog& dialog);

    // What the Cut dialog ended with: its result and what it asked for instead of cutting.
    struct CutOutcome {
        int result = 0;
        bool drill = false;
        bool test = false;
    };
    // File > Output: the Cut dialog and what follows it. OK starts the output with the
    // commands disabled; a drill request runs the drill command; a test request runs Test
    // Cutting, whose cancel without a machine error brings the Cut dialog back. The two
    // alternate in a loop, and an Output asked for while one runs is ignored: the dialogs'
    // loops cannot nest one Output inside another.
    void RunOutput(const std::function<CutOutcome()>& cutDialog,
                   const std::function<int()>& testCuttingDialog,
                   const std::function<void()>& drillCommand);

    // The handlers of the commands.
    void OnOutput();
    void OnMachineSetup();
    void OnPreferences();
    void OnSetBasePoint();
    void OnOperationSetup();
    void OnMagazineSettings();
    void OnToolLengthOffset();
    void OnToolDiameterOffset();
    void OnMoveTool();
    void OnAddRemoveTool();
    void OnChangeTool();
    void OnDrillWorkpiece();
    void OnAdjustAtcHeight();
    void OnDetectCenterOfRotation();
    void OnServiceMode();

private:
    // A command of the table run from another one, as its menu entry would: only while its
    // rule allows it and, where it needs one, the machine is ready.
    void RunCommand(int commandId);
    int RunTestCutting();
    // The document's records and machine, for a dialog.
    MachineRecords Records() const;

    CCorvaneDoc& m_doc;
    int m_outputRunning = 0;
    std::unique_ptr<CServiceModeDlg> m_serviceMode;
};
