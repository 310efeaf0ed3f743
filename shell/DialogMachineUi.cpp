/*
 * Shows the machine layer's questions as modal dialogs and its wait message as a window that does
 * not block. The Run methods build a dialog on the stack, wait in exec() and then return its
 * result or copy its answers out. The wait message lives on the heap from its opening to its
 * closing, and there is at most one.
 */
#include "shell/DialogMachineUi.h"

#include "dialogs/CCommandSetDlg.h"
#include "dialogs/CCommandSetNoticeDlg.h"
#include "dialogs/CFirmUpdateDlg.h"
#include "dialogs/CToolGrippedDlg.h"
#include "dialogs/CUnitSelectDlg.h"
#include "dialogs/CWaitMessageDlg.h"
#include "dialogs/DialogConnectionUi.h"
#include "platform/StringTable.h"

namespace {

QWidget* OwnerOf(QObject* parent) {
    // qobject_cast gives null for a null parent as well as for an object that is not a widget, so
    // both cases fall back to the main window.
    auto* widget = qobject_cast<QWidget*>(parent);
    return widget ? widget : MainWindow();
}

}  // namespace

DialogMachineUi::~DialogMachineUi() {
    CloseWaitMessage();
}

void DialogMachineUi::OpenWaitMessage(CCGBase* machine, int iconKind, unsigned stringId) {
    CloseWaitMessage();
    m_waitMessage = new CWaitMessageDlg(machine, MainWindow());
    m_waitMessage->m_iconKind = iconKind;
    m_waitMessage->m_text = platform::LoadString(stringId);
    m_waitMessage->show();
}

void DialogMachineUi::CloseWaitMessage() {
    // The QPointer turns null when the dialog is destroyed, here or elsewhere, so closing twice
    // deletes null, which does nothing.
    delete m_waitMessage.data();
}

int DialogMachineUi::RunToolGrippedDialog(QObject* parent, CCGBase* machine, bool handyPanel) {
    CToolGrippedDlg dialog(machine, OwnerOf(parent));
    dialog.m_handyPanel = handyPanel ? 1 : 0;
    return dialog.exec();
}

int DialogMachineUi::RunCommandSetDialog(QObject* parent, CCGBase* machine, MachineParam* settings,
                                         bool& closed) {
    CCommandSetDlg dialog(machine, settings, OwnerOf(parent));
    const int result = dialog.exec();
    closed = dialog.m_closed != 0;
    return result;
}

void DialogMachineUi::RunCommandSetNotice(QObject* parent, MachineParam* settings) {
    CCommandSetNoticeDlg dialog(settings, OwnerOf(parent));
    dialog.exec();
}

void DialogMachineUi::RunFirmwareUpdateDialog(QObject* parent, CCGBase* machine) {
    CFirmUpdateDlg dialog(machine, OwnerOf(parent));
    dialog.exec();
}

void DialogMachineUi::RunConnectedUnitsDialog(ConnectedUnits& units) {
    CUnitSelectDlg dialog(MainWindow());
    dialog.exec();
    // The answers count whatever ended the dialog; Escape keeps every unit.
    units.atc = dialog.m_atc != 0;
    units.rotaryAxis = dialog.m_rotaryAxis != 0;
    units.handyPanel = dialog.m_handyPanel != 0;
}
