// The panel's buttons, its coordinate-system combo and its two menu commands.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "app/CCorvaneView.h"
#include "app/CommandIds.h"
#include "app/PanelIds.h"
#include "app/PanelUi.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/Clock.h"
#include "platform/CommandRouter.h"
#include "platform/ControlMap.h"
#include "platform/DesktopOpener.h"
#include "platform/Folders.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using namespace panel_ids;

namespace {

constexpr int kAxesXyz = 7;
constexpr int kClearErrorSleepMs = 100;

}  // namespace

// The button's caption is the state: it is compared with the pause string, and the machine's
// status is not consulted. Needs a connected machine, since the pointer is used unchecked.
void CCorvaneView::OnPauseResume() {
    CCGBase* machine = m_doc.Machine();
    auto* button = Control<QPushButton>(kPauseButton);
    const bool pauseCaption = button->text() == platform::LoadString(kPauseText);
    if (pauseCaption) {
        machine->Pause();
    } else {
        // Stays raised across both machine calls and drops only once Resume has returned.
        m_commandRunning = 1;
        DisableMachineButtons();
        machine->ReturnToWork();
        machine->Resume();
        m_commandRunning = 0;
    }
    // Shows the opposite action, so the next press takes the other branch.
    SetButtonText(kPauseButton, pauseCaption ? kResumeText : kPauseText);
}

// Pauses first and asks afterwards, so the machine is held while the operator decides. Only an OK
// answer cancels the output and stops the job; without a machine, or with one neither working nor
// paused, nothing happens.
void CCorvaneView::OnStopCutting() {
    CCGBase* machine = m_doc.Machine();
    const MachineStatus& s = m_doc.Status();
    if (!machine || (!s.working && !s.paused)) {
        return;
    }
    if (s.stateFlags[kErrorFlag]) {
        machine->ClearError();
        platform::GetClock().SleepMs(kClearErrorSleepMs);
        UpdateButtons();
    }
    machine->Pause();
    // Set before the dialog: if the operator backs out, the machine stays paused and the next
    // press of this button resumes it through OnPauseResume.
    SetButtonText(kPauseButton, kResumeText);
    UpdateButtons();
    if (PanelUi::Get().RunStopCutting(machine) != platform::kIdOk) {
        return;
    }
    DisableMachineButtons();
    // The job is ending, so the caption returns to pause; left at resume, the next press would
    // call Resume.
    SetButtonText(kPauseButton, kPauseText);
    machine->CancelOutput();
    machine->StopJob();
}

// The caption picks the direction: the start text sends 1, any other text sends 0.
void CCorvaneView::OnStopSpindle() {
    const bool start =
        Control<QPushButton>(kStopSpindleButton)->text() == platform::LoadString(kStartSpindleText);
    m_doc.Machine()->SetSpindle(start ? 1 : 0);
}

void CCorvaneView::OnMoveToView() {
    m_commandRunning = 1;
    DisableMachineButtons();
    m_doc.Machine()->MoveToPosition(kViewPosition, kAxesXyz);
    m_commandRunning = 0;
}

void CCorvaneView::OnClearError() {
    m_doc.Machine()->ClearError();
}

void CCorvaneView::OnHelpContents() {
    CCorvaneApp& app = *CCorvaneApp::Get();
    const QString path = QString::fromStdString(
        platform::JoinPath(app.GetProgramFolder(), platform::LoadString(kHelpFile).toStdString()));
    if (QFileInfo(path).isFile()) {
        // The browser's start alone says nothing; an opener that found no browser is reported.
        platform::OpenLocalFile(path, [path] {
            // The callback owns a copy of the path and fetches the application again, so it uses
            // no local of this function if it runs after the return.
            CCorvaneApp::Get()->MessageBoxTextType(
                platform::LoadString(kNoBrowserText).arg(QDir::toNativeSeparators(path)),
                platform::kMbOk | platform::kMbIconExclamation);
        });
        return;
    }
    app.MessageBoxTextType(platform::FillText(platform::LoadString(kNotFoundText),
                                              platform::LoadString(kHelpFileName)),
                           platform::kMbOk | platform::kMbIconExclamation);
}

void CCorvaneView::OnCoordSysChange() {
    MachineParam& settings = m_doc.Settings();
    const std::vector<CoordEntry>& entries = CoordEntries(settings.dwCommandSet);
    const int index = Control<QComboBox>(kCoordCombo)->currentIndex();
    // An empty selection gives index -1, which must not reach the table.
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        return;
    }
    // Stored even with no machine connected; with one, the unit scale is set and the status
    // queried at once for the new system.
    settings.eCoordSys = entries[static_cast<std::size_t>(index)].coordSys;
    if (CCGBase* machine = m_doc.Machine()) {
        machine->SetUnitScale(settings.eCoordSys);
        machine->QueryStatus(&m_doc.Status(), settings.eCoordSys);
    }
}

void CCorvaneView::RegisterCommands(platform::CommandRouter& router) {
    // Both handlers capture this view, so it must outlive the router's use of them.
    router.SetHandler(
        cmd::kStopCutting, [this] { OnStopCutting(); },
        [this] { return m_doc.Machine() && m_doc.Status().working != 0; });
    router.SetHandler(cmd::kHelpContents, [this] { OnHelpContents(); });
}
