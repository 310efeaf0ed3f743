#ifndef TESTS_DIALOGS_CUTTINGTESTSUPPORT_H
#define TESTS_DIALOGS_CUTTINGTESTSUPPORT_H

#include <functional>

#include <QPushButton>
#include <QTest>

#include "machine/MachineUi.h"
#include "platform/ControlMap.h"
#include "platform/printers/printer_list.h"

// The machine layer's operator, passed on to the one installed before, with a hook that runs
// when a message box of the given string id is about to be shown.
class HookedUi final : public MachineUi {
public:
    HookedUi();
    ~HookedUi() override;

    int MessageBoxIdType(unsigned stringId, unsigned type) override;
    int MessageBoxTextType(const QString& text, unsigned type) override;
    void SetFirmwareVersion(const QString& version) override;
    void SetBooterVersion(const QString& version) override;
    void OpenWaitMessage(CCGBase* machine, int iconKind, unsigned stringId) override;
    void CloseWaitMessage() override;
    int RunToolGrippedDialog(QObject* parent, CCGBase* machine, bool handyPanel) override;
    int RunCommandSetDialog(QObject* parent, CCGBase* machine, MachineParam* settings,
                            bool& closed) override;
    void RunCommandSetNotice(QObject* parent, MachineParam* settings) override;
    void RunFirmwareUpdateDialog(QObject* parent, CCGBase* machine) override;
    void RunConnectedUnitsDialog(ConnectedUnits& units) override;

    unsigned hookId = 0;
    std::function<void()> hook;

private:
    MachineUi* m_previous;
};

// One printer whose port is known, or a spooler that cannot be read.
class OnePrinter final : public platform::PrinterList {
public:
    bool Enumerate(std::vector<platform::PrinterInfo>& printers) override;
    bool readable = true;
    platform::PrinterInfo printer;
};

// A left click in the middle of the control of the window.
inline void Click(QWidget* window, int id) {
    auto* button = platform::FindControl<QWidget>(window, id);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

#endif
