/*
 * Runs each panel question as a modal dialog built on the stack, so a call returns once the dialog
 * has closed. RunNoResponse and RunStopCutting hand back the dialog's result code; the other two
 * drop it.
 */
#include "dialogs/DialogPanelUi.h"

#include "dialogs/CEmergencyStopDlg.h"
#include "dialogs/CHandyPanelWaitDlg.h"
#include "dialogs/CNoResponseDlg.h"
#include "dialogs/CStopCuttingDlg.h"
#include "dialogs/DialogConnectionUi.h"

void DialogPanelUi::RunHandyPanelWait(CCGBase* machine, MachineStatus* status) {
    CHandyPanelWaitDlg dialog(machine, status, MainWindow());
    dialog.exec();
}

void DialogPanelUi::RunEmergencyStop() {
    CEmergencyStopDlg dialog(MainWindow());
    dialog.exec();
}

int DialogPanelUi::RunNoResponse(MachineParam*) {
    CNoResponseDlg dialog(MainWindow());
    return dialog.exec();
}

int DialogPanelUi::RunStopCutting(CCGBase* machine) {
    CStopCuttingDlg dialog(machine, MainWindow());
    return dialog.exec();
}
