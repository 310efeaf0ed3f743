/*
 * Connects the document's menu commands to their dialogs through one table. Register gives the
 * router a handler and an enable test for each row, and RunCommand makes the same checks for a
 * command started from another one. Apart from the service mode, the handlers build a dialog on
 * the stack and pass it to RunDialog, which tells the document what is open; some then refresh the
 * view or send the settings to the machine. RunOutput adds a loop, since cutting and test cutting
 * can follow each other.
 */
#include "shell/DocumentCommands.h"

#include <utility>

#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "app/CCorvaneView.h"
#include "app/CommandIds.h"
#include "dialogs/CAtcHeightDlg.h"
#include "dialogs/CAttachToolDlg.h"
#include "dialogs/CCutDlg.h"
#include "dialogs/CDrillWorkpieceDlg.h"
#include "dialogs/CMachineDialog.h"
#include "dialogs/CMachineSetupDlg.h"
#include "dialogs/CMagazineSettingsDlg.h"
#include "dialogs/CMpCompensationPage.h"
#include "dialogs/CMpKRUPage.h"
#include "dialogs/CMpMachinePage.h"
#include "dialogs/CMpNCPage.h"
#include "dialogs/CMpSheet.h"
#include "dialogs/CPreferencesDlg.h"
#include "dialogs/CRegisterToolDlg.h"
#include "dialogs/CRotCenterDlg.h"
#include "dialogs/CServiceModeDlg.h"
#include "dialogs/CSetBasePointDlg.h"
#include "dialogs/CTestCuttingDlg.h"
#include "dialogs/CToolDiaOffsetDlg.h"
#include "dialogs/CToolLenOffsetDlg.h"
#include "dialogs/CToolMoveDlg.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineStatus.h"
#include "platform/CommandRouter.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

// The sensor cable is not on the Z-origin sensor.
constexpr int kSensorCableDetached = 4;
constexpr unsigned kAttachSensorCable = 6116;
constexpr unsigned kRotationCentreDone = 6309;

// The remembered centres of the dialogs that have one.
constexpr int kCutPos = 193;
// A key must not be 0, which RunDialog takes as no slot, and must not be shared, or two dialogs
// would overwrite each other's centre.
constexpr int kSetBasePointPos = 166;
constexpr int kToolMovementPos = 169;
constexpr int kSetupSheetPos = 216;
constexpr int kPreferencesPos = 141;
constexpr int kMagazineSettingsPos = 146;
constexpr int kToolLengthOffsetPos = 150;
constexpr int kToolDiameterOffsetPos = 231;
constexpr int kRegisterToolPos = 151;
constexpr int kAttachToolPos = 148;
constexpr int kTestCuttingPos = 199;

using Rule = CDocumentCommands::Rule;
using Handler = void (CDocumentCommands::*)();

// One command of the document: its id, its rule, whether it waits for a ready machine, and
// its handler.
struct CommandRow {
    int id;
    Rule rule;
    bool needsReady;
    Handler handler;
};

// An id belongs in one row only: RuleOf stops at the first match, while RunCommand goes through
// the whole table and would run the handler of every matching row.
const CommandRow kCommands[] = {
    {cmd::kOutput, Rule::kCommands, true, &CDocumentCommands::OnOutput},
    {cmd::kMachineSetup, Rule::kAlways, true, &CDocumentCommands::OnMachineSetup},
    {cmd::kPreferences, Rule::kCommands, true, &CDocumentCommands::OnPreferences},
    {cmd::kSetBasePoint, Rule::kCommands, true, &CDocumentCommands::OnSetBasePoint},
    {cmd::kOperationSetup, Rule::kCommands, true, &CDocumentCommands::OnOperationSetup},
    {cmd::kMagazineSettings, Rule::kAtc, true, &CDocumentCommands::OnMagazineSettings},
    {cmd::kToolLengthOffset, Rule::kAtc, true, &CDocumentCommands::OnToolLengthOffset},
    {cmd::kToolDiameterOffset, Rule::kNcCode, true, &CDocumentCommands::OnToolDiameterOffset},
    {cmd::kMoveTool, Rule::kCommands, true, &CDocumentCommands::OnMoveTool},
    {cmd::kAddRemoveTool, Rule::kAtc, true, &CDocumentCommands::OnAddRemoveTool},
    {cmd::kChangeTool, Rule::kAtc, true, &CDocumentCommands::OnChangeTool},
    {cmd::kDrillWorkpiece, Rule::kRotaryAxis, true, &CDocumentCommands::OnDrillWorkpiece},
    {cmd::kAdjustAtcHeight, Rule::kAtc, true, &CDocumentCommands::OnAdjustAtcHeight},
    {cmd::kDetectCenterOfRotation, Rule::kRotaryAxis, true,
     &CDocumentCommands::OnDetectCenterOfRotation},
    {cmd::kServiceMode, Rule::kAlways, false, &CDocumentCommands::OnServiceMode},
};

// The jog dialogs select the panel's coordinate system as the operator's choice changes.
CJogDialog::PanelSystemSelector PanelSelector(CCorvaneDoc& document) {
    // The view is looked up at each call instead of being captured, so a selection made while the
    // document has no view does nothing. The document is captured by reference and must outlive
    // the selector.
    return [&document](int index) {
        if (CCorvaneView* view = document.View()) {
            view->SelectCoordSystem(index);
        }
    };
}

}  // namespace

void CDocumentCommands::Register(platform::CommandRouter& router) {
    for (const CommandRow& row : kCommands) {
        // The row is copied into the handler, but this is captured as a pointer, so the command
        // object must exist for as long as the router may call it. The rule is evaluated anew at
        // each enable query, so a changed setting takes effect without registering again.
        router.SetHandler(
            row.id,
            [this, row] {
                // A row that does not need a ready machine skips the IsReady call altogether.
                if (!row.needsReady || m_doc.IsReady()) {
                    (this->*row.handler)();
                }
            },
            [this, rule = row.rule] { return Allows(rule, m_doc); });
    }
}

// The machine options count only on top of the enable flag. With commands enabled and nATC at 0,
// kAtc refuses the magazine settings while kCommands still allows Output; with commands disabled,
// only kAlways passes.
bool CDocumentCommands::Allows(Rule rule, CCorvaneDoc& document) {
    const MachineParam& settings = document.Settings();
    const bool enabled = document.CommandsEnabled() != 0;
    switch (rule) {
        case Rule::kCommands:
            return enabled;
        case Rule::kAtc:
            return enabled && settings.nATC > 0;
        case Rule::kNcCode:
            return enabled && settings.dwCommandSet == kNcCommandSet;
        case Rule::kRotaryAxis:
            return enabled && settings.nRotAxis > 0;
        case Rule::kAlways:
            return true;
    }
    // Reached only by a value that is none of the enumerators, as each case above returns.
    return true;
}

CDocumentCommands::Rule CDocumentCommands::RuleOf(int commandId) {
    for (const CommandRow& row : kCommands) {
        if (row.id == commandId) {
            return row.rule;
        }
    }
    return Rule::kAlways;
}

void CDocumentCommands::RunCommand(int commandId) {
    for (const CommandRow& row : kCommands) {
        // The rule is tested here because a call from another handler does not pass through the
        // router's enable test. An id without a row runs nothing.
        if (row.id == commandId && Allows(row.rule, m_doc) &&
            (!row.needsReady || m_doc.IsReady())) {
            (this->*row.handler)();
        }
    }
}

int CDocumentCommands::RunDialog(CMachineDialog& dialog, int positionKey) {
    if (positionKey != 0) {
        m_doc.LoadDialogPos(positionKey, dialog.m_centreX, dialog.m_centreY);
    }
    // One argument selects the ExchangeDialog overload, so both kinds of dialog share the same
    // open-dialog bookkeeping.
    const int result = RunDialog(dialog);
    if (positionKey != 0) {
        m_doc.SaveDialogPos(positionKey, dialog.m_centreX, dialog.m_centreY);
    }
    return result;
}

int CDocumentCommands::RunDialog(platform::ExchangeDialog& dialog) {
    m_doc.SetOpenDialog(&dialog);
    const int result = dialog.exec();
    // The dialogs are mostly locals of the handlers, so the document must drop the pointer before
    // the caller returns and destroys the dialog.
    m_doc.SetOpenDialog(nullptr);
    return result;
}

// The three steps come in as functions, so the sequence does not depend on the real dialogs. For
// example, a first Cut dialog that asks for a test, a Test Cutting that ends in cancel and an
// error flag of 0 set again to true, and the Cut dialog opens a second time; an OK there starts
// the output and ends the loop.
void CDocumentCommands::RunOutput(const std::function<CutOutcome()>& cutDialog,
                                  const std::function<int()>& testCuttingDialog,
                                  const std::function<void()>& drillCommand) {
    if (m_outputRunning) {
        return;
    }
    m_outputRunning = 1;
    bool again = true;
    // Readiness is asked before every round because the machine's state may have changed while a
    // dialog was open.
    while (again && m_doc.IsReady()) {
        again = false;
        const CutOutcome outcome = cutDialog();
        if (outcome.result == platform::kIdOk) {
            // Commands are switched off only around StartOutput and come back on even when there
            // is no machine to start.
            m_doc.EnableCommands(0);
            if (CCGBase* machine = m_doc.Machine()) {
                machine->StartOutput();
            }
            m_doc.EnableCommands(1);
        } else if (outcome.drill) {
            // again stays false here, so the drill command is the last step and the Cut dialog
            // does not return.
            drillCommand();
        } else if (outcome.test && m_doc.IsReady()) {
            // The error flag is read after the dialog has ended, so an error raised during the
            // test cut also stops the return to the Cut dialog.
            again = testCuttingDialog() == platform::kIdCancel &&
                    m_doc.Status().stateFlags[kErrorFlag] == 0;
        }
    }
    m_outputRunning = 0;
}

MachineRecords CDocumentCommands::Records() const {
    // The machine pointer can be null and goes stale when the machine object is replaced, so the
    // records are gathered anew for each dialog and not stored.
    return {&m_doc.Profile(), &m_doc.Settings(), &m_doc.Status(), m_doc.Machine()};
}

void CDocumentCommands::OnOutput() {
    RunOutput(
        [this] {
            // Each round of the loop builds a new dialog, so it starts from the current records
            // and with its own request flags.
            CCutDlg dialog(Records(), CCorvaneApp::Get()->szData, &m_doc.Printers());
            const int result = RunDialog(dialog, kCutPos);
            // The flags are copied out while the dialog still exists. The drill request goes
            // through RunCommand below, so with nRotAxis at 0 it is dropped by the rule.
            return CutOutcome{result, dialog.m_drillRequested != 0, dialog.m_testRequested != 0};
        },
        [this] { return RunTestCutting(); }, [this] { RunCommand(cmd::kDrillWorkpiece); });
}

// Tests readiness itself because it is called directly and not through a table row. The 0 it
// returns then stands for no dialog having run.
int CDocumentCommands::RunTestCutting() {
    if (!m_doc.IsReady()) {
        return 0;
    }
    CTestCuttingDlg::PanelLink panel;
    panel.setOverrideTexts = [this](int spindle, int movement, int cutting) {
        if (CCorvaneView* view = m_doc.View()) {
            view->SetOverrideTexts(spindle, movement, cutting);
        }
    };
    panel.selectCoordSystem = [this](int index) {
        if (CCorvaneView* view = m_doc.View()) {
            view->SelectCoordSystem(index);
        }
    };
    CTestCuttingDlg dialog(Records(), std::move(panel));
    return RunDialog(dialog, kTestCuttingPos);
}

void CDocumentCommands::OnMachineSetup() {
    CMachineSetupDlg dialog(m_doc.Machine(), &m_doc.Profile(), &m_doc.Settings(), &m_doc,
                            m_doc.Printers());
    if (RunDialog(dialog) == platform::kIdOk) {
        // A Re-seek in the dialog may have replaced the machine object.
        if (CCGBase* machine = m_doc.Machine()) {
            machine->SaveParamsToMachine(&m_doc.Settings());
        }
    }
}

void CDocumentCommands::OnPreferences() {
    CPreferencesDlg dialog(Records());
    // The unit choice belongs to the application and is not part of the records, so it is handed
    // to the dialog and taken back by hand, whatever result the dialog ended with.
    dialog.m_unitInch = CCorvaneApp::Get()->bInch;
    RunDialog(dialog, kPreferencesPos);
    CCorvaneApp::Get()->bInch = dialog.m_unitInch;
    if (CCorvaneView* view = m_doc.View()) {
        view->SetUnitTexts();
    }
}

void CDocumentCommands::OnSetBasePoint() {
    CSetBasePointDlg dialog(Records(), PanelSelector(m_doc), &m_doc.JogState());
    RunDialog(dialog, kSetBasePointPos);
}

void CDocumentCommands::OnMoveTool() {
    CToolMoveDlg dialog(Records(), PanelSelector(m_doc), &m_doc.JogState());
    RunDialog(dialog, kToolMovementPos);
}

void CDocumentCommands::OnOperationSetup() {
    MachineParam* settings = &m_doc.Settings();
    CMpSheet sheet;
    // The pages all work on the document's one settings record, so a single SaveParamsToMachine
    // after OK covers the whole sheet. Without a machine the send is skipped.
    sheet.AddPage(new CMpMachinePage(settings, m_doc.Machine(), &m_doc.Status()));
    sheet.AddPage(new CMpNCPage(settings));
    sheet.AddPage(new CMpCompensationPage(settings, m_doc.Machine()));
    sheet.AddPage(new CMpKRUPage(settings));
    if (RunDialog(sheet, kSetupSheetPos) == platform::kIdOk) {
        if (CCGBase* machine = m_doc.Machine()) {
            machine->SaveParamsToMachine(settings);
        }
    }
}

void CDocumentCommands::OnMagazineSettings() {
    CMagazineSettingsDlg dialog(&m_doc.Settings(), &m_doc.Status(), m_doc.Machine());
    RunDialog(dialog, kMagazineSettingsPos);
    // The labels are refreshed whatever the dialog returned, since its result is not looked at.
    if (CCorvaneView* view = m_doc.View()) {
        view->RefreshStockerLabels();
    }
}

void CDocumentCommands::OnToolLengthOffset() {
    CToolLenOffsetDlg dialog(&m_doc.Settings(), &m_doc.Status(), m_doc.Machine());
    RunDialog(dialog, kToolLengthOffsetPos);
}

void CDocumentCommands::OnToolDiameterOffset() {
    CToolDiaOffsetDlg dialog(&m_doc.Settings(), &m_doc.Status());
    RunDialog(dialog, kToolDiameterOffsetPos);
}

void CDocumentCommands::OnAddRemoveTool() {
    CRegisterToolDlg dialog(&m_doc.Settings(), &m_doc.Status());
    RunDialog(dialog, kRegisterToolPos);
    if (CCorvaneView* view = m_doc.View()) {
        view->RefreshStockerLabels();
    }
}

void CDocumentCommands::OnChangeTool() {
    CAttachToolDlg dialog(&m_doc.Settings(), &m_doc.Profile(), &m_doc.Status(), &m_doc.JogState(),
                          m_doc.Machine());
    RunDialog(dialog, kAttachToolPos);
    // The dialog has read the tool files again; the panel shows what it showed.
    if (CCorvaneView* view = m_doc.View()) {
        view->RefreshStockerLabels();
    }
    // The request is carried out only after the first dialog's loop has ended, so the two do not
    // run inside each other. RunCommand still applies the kAtc rule and the readiness test.
    if (dialog.m_openMagazineSettings == 1) {
        RunCommand(cmd::kMagazineSettings);
    }
}

void CDocumentCommands::OnDrillWorkpiece() {
    CDrillWorkpieceDlg dialog(Records());
    RunDialog(dialog);
}

void CDocumentCommands::OnAdjustAtcHeight() {
    CCGBase* machine = m_doc.Machine();
    // The spindle command goes out before the dialog opens. The dialog is opened even without a
    // machine and is then given null.
    if (machine) {
        machine->SetSpindle(0);
    }
    CAtcHeightDlg dialog(machine);
    RunDialog(dialog);
}

CDocumentCommands::CDocumentCommands(CCorvaneDoc& document) : m_doc(document) {}

// Defined here because deleting through the unique_ptr needs the complete CServiceModeDlg, which
// the header only declares.
CDocumentCommands::~CDocumentCommands() = default;

// The hidden service mode: on the heap while it runs, without the readiness check, the
// open-dialog pointer or a position slot; a second request while it is open does nothing.
void CDocumentCommands::OnServiceMode() {
    // exec() below runs its own event loop, so the same command can arrive while the first call is
    // still waiting. The pointer marks that state, and the reset after exec() lets the dialog be
    // opened again.
    if (m_serviceMode) {
        return;
    }
    m_serviceMode = std::make_unique<CServiceModeDlg>(&m_doc.Profile(), &m_doc.Settings(),
                                                      &m_doc.Status(), m_doc.Machine());
    m_serviceMode->exec();
    m_serviceMode.reset();
}

void CDocumentCommands::OnDetectCenterOfRotation() {
    CCGBase* machine = m_doc.Machine();
    if (machine) {
        machine->SetSpindle(0);
    }
    CCorvaneApp* app = CCorvaneApp::Get();
    // The status is read again after each OK, so the prompt returns until the state is no longer
    // 4. Cancel leaves before any dialog is built.
    while (m_doc.Status().toolSensorState == kSensorCableDetached) {
        if (app->MessageBoxIdTypeHelp(kAttachSensorCable, platform::kMbOkCancel, 0) ==
            platform::kIdCancel) {
            return;
        }
    }
    // Unlike Records(), this passes null for the profile.
    CRotCenterDlg dialog(MachineRecords{nullptr, &m_doc.Settings(), &m_doc.Status(), machine});
    if (RunDialog(dialog) == platform::kIdOk) {
        // The command's id doubles as the string id of the caption.
        app->MessageBoxCaption(platform::LoadString(cmd::kDetectCenterOfRotation),
                               platform::LoadString(kRotationCentreDone), platform::kMbOk);
    }
}
