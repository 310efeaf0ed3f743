/*
 * Binds the document's commands to the command router through one table of ids, rules, readiness
 * flags and handlers. Register installs a run callback and an enable callback for each row that
 * has a handler, and Allows answers the enable callback from the document's settings at that
 * moment. RunDialog shows a machine dialog and keeps its position, while RunOutput loops between
 * the cut dialog, the output and the test cut under a flag that stops a second entry.
 */
#include "app/DocumentCommands.h"

#include "app/CCorvaneDoc.h"
#include "app/CommandIds.h"
#include "dialogs/CMachineDialog.h"
#include "machine/CCGBase.h"
#include "platform/CommandRouter.h"
#include "platform/MessageBoxCodes.h"

namespace {

// Index 8, the ninth entry of stateFlags.
constexpr std::size_t kErrorFlag = 9 - 1;

using Rule = CDocumentCommands::Rule;
using Handler = void (CDocumentCommands::*)();

// One command of the document: its id, its rule, whether it waits for a ready machine, and
// its handler (null while its dialog is not part of the program).
struct CommandRow {
    int id;
    Rule rule;
    bool needsReady;
    Handler handler;
};

const CommandRow kCommands[] = {
    {cmd::kOutput, Rule::kCommands, true, nullptr},                    // Cut, 193
    {cmd::kMachineSetup, Rule::kAlways, true, nullptr},                // Machine Setup, 133
    {cmd::kPreferences, Rule::kCommands, true, nullptr},               // Preferences, 141
    {cmd::kSetBasePoint, Rule::kCommands, true, nullptr},              // Set Base Point, 166
    {cmd::kOperationSetup, Rule::kCommands, true, nullptr},            // Setup sheet, 216
    {cmd::kMagazineSettings, Rule::kAtc, true, nullptr},               // Magazine Settings, 146
    {cmd::kToolLengthOffset, Rule::kAtc, true, nullptr},               // Tool-length Offset, 150
    {cmd::kToolDiameterOffset, Rule::kNcCode, true, nullptr},          // Tool-diameter Offset, 231
    {cmd::kMoveTool, Rule::kCommands, true, nullptr},                  // Tool Movement, 169
    {cmd::kAddRemoveTool, Rule::kAtc, true, nullptr},                  // Register Tool, 151
    {cmd::kChangeTool, Rule::kAtc, true, nullptr},                     // Attach/Detach Tool, 148
    {cmd::kDrillWorkpiece, Rule::kRotaryAxis, true, nullptr},          // Drill Workpiece, 404
    {cmd::kAdjustAtcHeight, Rule::kAtc, true, nullptr},                // ATC height, 460
    {cmd::kDetectCenterOfRotation, Rule::kRotaryAxis, true, nullptr},  // rotation centre, 459
    {cmd::kServiceMode, Rule::kAlways, false, nullptr},                // service mode, 457
};

}  // namespace

void CDocumentCommands::Register(platform::CommandRouter& router) {
    for (const CommandRow& row : kCommands) {
        if (!row.handler) {
            continue;
        }
        // The row is copied into the callbacks, but this object is held as a pointer and must
        // outlive their use.
        router.SetHandler(
            row.id,
            [this, row] {
                // Readiness is tested at the moment of the run and is no part of the enable
                // callback, so an enabled command can still do nothing.
                if (!row.needsReady || m_doc.IsReady()) {
                    (this->*row.handler)();
                }
            },
            [this, rule = row.rule] { return Allows(rule, m_doc); });
    }
}

// Settings are read afresh on each call. With commands enabled and nATC at 0, kAtc gives false
// while kCommands gives true.
bool CDocumentCommands::Allows(Rule rule, CCorvaneDoc& document) {
    const MachineParam& settings = document.Settings();
    const bool enabled = document.CommandsEnabled() != 0;
    switch (rule) {
        case Rule::kCommands:
            return enabled;
        case Rule::kAtc:
            return enabled && settings.nATC > 0;
        case Rule::kNcCode:
            return enabled && settings.dwCommandSet == 1;
        case Rule::kRotaryAxis:
            return enabled && settings.nRotAxis > 0;
        case Rule::kAlways:
            return true;
    }
    return true;
}

CDocumentCommands::Rule CDocumentCommands::RuleOf(int commandId) {
    for (const CommandRow& row : kCommands) {
        if (row.id == commandId) {
            return row.rule;
        }
    }
    // An id outside the table, such as 32774, counts as always allowed.
    return Rule::kAlways;
}

int CDocumentCommands::RunDialog(CMachineDialog& dialog, int positionKey) {
    // Key 0 stands for a dialog whose position is neither loaded nor saved.
    if (positionKey != 0) {
        m_doc.LoadDialogPos(positionKey, dialog.m_centreX, dialog.m_centreY);
    }
    m_doc.SetOpenDialog(&dialog);
    const int result = dialog.exec();
    // The document must not keep the pointer after exec, as the caller may destroy the dialog once
    // this returns.
    m_doc.SetOpenDialog(nullptr);
    if (positionKey != 0) {
        m_doc.SaveDialogPos(positionKey, dialog.m_centreX, dialog.m_centreY);
    }
    return result;
}

void CDocumentCommands::RunOutput(const std::function<CutOutcome()>& cutDialog,
                                  const std::function<int()>& testCuttingDialog,
                                  const std::function<void()>& drillCommand) {
    // A dialog's own event loop could deliver the command again before this run has ended.
    if (m_outputRunning) {
        return;
    }
    m_outputRunning = 1;
    bool again = true;
    while (again && m_doc.IsReady()) {
        again = false;
        const CutOutcome outcome = cutDialog();
        if (outcome.result == platform::kIdOk) {
            m_doc.EnableCommands(0);
            if (CCGBase* machine = m_doc.Machine()) {
                machine->StartOutput();
            }
            // Runs even when there was no machine, so the commands switched off above come back.
            m_doc.EnableCommands(1);
        } else if (outcome.drill) {
            drillCommand();
        } else if (outcome.test && m_doc.IsReady()) {
            // Only a cancelled test cut with the error flag clear opens the cut dialog again; any
            // other result, or a set flag, ends the loop.
            again = testCuttingDialog() == platform::kIdCancel &&
                    m_doc.Status().stateFlags[kErrorFlag] == 0;
        }
    }
    m_outputRunning = 0;
}
