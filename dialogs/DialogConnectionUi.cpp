/*
 * Runs the connection dialogs on behalf of the connecting code. The modal ones live on the stack
 * for one call, and their answers are copied out before they go. The simulation panel is created
 * at its first showing and kept for later ones until this object is destroyed.
 */
#include "dialogs/DialogConnectionUi.h"

#include "app/CCorvaneApp.h"
#include "app/CMainFrame.h"
#include "dialogs/CMachineDetectedDlg.h"
#include "dialogs/CMachineIdChangedDlg.h"
#include "dialogs/CMachineListDlg.h"
#include "dialogs/CNoMachineDlg.h"
#include "dialogs/CSimPanelDlg.h"

QWidget* MainWindow() {
    CCorvaneApp* app = CCorvaneApp::Get();
    return app ? app->MainFrame() : nullptr;
}

DialogConnectionUi::DialogConnectionUi() = default;

DialogConnectionUi::~DialogConnectionUi() {
    delete m_panel.data();
}

int DialogConnectionUi::RunNoMachine(bool& simulation) {
    CNoMachineDlg dialog(MainWindow());
    const int result = dialog.exec();
    simulation = dialog.m_simulation != 0;
    return result;
}

int DialogConnectionUi::RunMachineList(const QStringList& entries) {
    CMachineListDlg dialog(MainWindow());
    dialog.m_entries = entries;
    // The result code is ignored; the caller learns the choice from m_chosen alone.
    dialog.exec();
    return dialog.m_chosen;
}

int DialogConnectionUi::RunMachineDetected(MachineParam& copy) {
    CMachineDetectedDlg dialog(MainWindow());
    dialog.m_settings = copy;
    const int result = dialog.exec();
    // Copied back whatever the result, so the caller must look at the result too.
    copy = dialog.m_settings;
    return result;
}

void DialogConnectionUi::RunMachineIdChanged() {
    CMachineIdChangedDlg dialog(MainWindow());
    dialog.exec();
}

void DialogConnectionUi::ShowSimulationPanel(MachineParam* settings, MachineStatus* status,
                                             CCG770Sim* machine) {
    if (!m_panel) {
        // Created without a parent, so the destructor above has to delete it.
        m_panel = new CSimPanelDlg;
    }
    m_panel->Start(settings, status, machine);
}

void DialogConnectionUi::DropSimulationPanel() {
    if (m_panel) {
        // Detached but not deleted; the next ShowSimulationPanel starts the same panel again.
        m_panel->Detach();
    }
}
