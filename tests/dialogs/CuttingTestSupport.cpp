/*
 * Gives the cutting tests a hook into the machine layer's message boxes and a printer list with
 * one entry. A HookedUi puts itself in front of the current operator when built, hands each call
 * on to it and restores it when destroyed. Several of them must therefore be destroyed in the
 * reverse order of their creation.
 */
#include "tests/dialogs/CuttingTestSupport.h"

HookedUi::HookedUi() : m_previous(MachineUi::Set(this)) {}

HookedUi::~HookedUi() {
    MachineUi::Set(m_previous);
}

int HookedUi::MessageBoxIdType(unsigned stringId, unsigned type) {
    // Runs before the call is passed on, so the test sees the state while the box is still
    // unanswered. An unset hook is skipped, since calling an empty std::function throws.
    if (hook && stringId == hookId) {
        hook();
    }
    return m_previous->MessageBoxIdType(stringId, type);
}

int HookedUi::MessageBoxTextType(const QString& text, unsigned type) {
    return m_previous->MessageBoxTextType(text, type);
}

void HookedUi::SetFirmwareVersion(const QString& version) {
    m_previous->SetFirmwareVersion(version);
}

void HookedUi::SetBooterVersion(const QString& version) {
    m_previous->SetBooterVersion(version);
}

void HookedUi::OpenWaitMessage(CCGBase* machine, int iconKind, unsigned stringId) {
    m_previous->OpenWaitMessage(machine, iconKind, stringId);
}

void HookedUi::CloseWaitMessage() {
    m_previous->CloseWaitMessage();
}

int HookedUi::RunToolGrippedDialog(QObject* parent, CCGBase* machine, bool handyPanel) {
    return m_previous->RunToolGrippedDialog(parent, machine, handyPanel);
}

int HookedUi::RunCommandSetDialog(QObject* parent, CCGBase* machine, MachineParam* settings,
                                  bool& closed) {
    return m_previous->RunCommandSetDialog(parent, machine, settings, closed);
}

void HookedUi::RunCommandSetNotice(QObject* parent, MachineParam* settings) {
    m_previous->RunCommandSetNotice(parent, settings);
}

void HookedUi::RunFirmwareUpdateDialog(QObject* parent, CCGBase* machine) {
    m_previous->RunFirmwareUpdateDialog(parent, machine);
}

void HookedUi::RunConnectedUnitsDialog(ConnectedUnits& units) {
    m_previous->RunConnectedUnitsDialog(units);
}

bool OnePrinter::Enumerate(std::vector<platform::PrinterInfo>& printers) {
    // A failure leaves the caller's vector as it was.
    if (!readable) {
        return false;
    }
    printers.push_back(printer);
    return true;
}
