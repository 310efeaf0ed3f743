#pragma once

#include <QPointer>

#include "app/ConnectionUi.h"
#include "dialogs/CSimPanelDlg.h"

class QWidget;

// The connect sequence's questions as the program's dialogs, owned by the main window; it
// holds the one Simulation Panel.
class DialogConnectionUi final : public ConnectionUi {
public:
    DialogConnectionUi();
    ~DialogConnectionUi() override;

    int RunNoMachine(bool& simulation) override;
    int RunMachineList(const QStringList& entries) override;
    int RunMachineDetected(MachineParam& copy) override;
    void RunMachineIdChanged() override;
    void ShowSimulationPanel(MachineParam* settings, MachineStatus* status,
                             CCG770Sim* machine) override;
    void DropSimulationPanel() override;

    CSimPanelDlg* SimulationPanel() const { return m_panel.data(); }

private:
    // Owned by the main window, which may go first.
    QPointer<CSimPanelDlg> m_panel;
};

// The main window, the owner of the program's dialogs; null before it exists.
QWidget* MainWindow();
