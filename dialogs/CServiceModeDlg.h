#pragma once

#include <array>

#include <QPointer>
#include <QTimer>

#include "dialogs/ErrorLogText.h"
#include "platform/ExchangeDialog.h"

class CCGBase;
class MachineParam;
class MachineProfile;
class MachineStatus;

// "SERVICE MODE", the hidden maintenance screen: the machine's error log as raw words or bit
// numbers (saved as text, cleared on the machine), the nine input-port words refreshed every
// 100 ms, and the application-data and EEPROM dialogs. A machine error closes it, and the
// sub-dialog it has open, at the next tick.
class CServiceModeDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 457;
    static constexpr int kErrorListId = 1485;
    static constexpr int kFirstPortId = 1154;  // AH, AL, B, C, DH, DL, EH, EL, F: 1154 to 1162
    static constexpr int kPorts = 9;
    static constexpr int kRawHexId = 1488;
    static constexpr int kMaskedDecimalId = 1489;
    static constexpr int kSaveErrorLogId = 1483;
    static constexpr int kClearErrorLogId = 1484;
    static constexpr int kAppDataId = 1492;
    static constexpr int kEepromId = 1478;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;
    static constexpr int kLogCapacity = 256;
    static constexpr int kShownEntries = 8;

    CServiceModeDlg(MachineProfile* profile, MachineParam* settings, MachineStatus* status,
                    CCGBase* machine, QWidget* parent = nullptr);

    void OnSaveErrorLog();
    void OnClearErrorLog();
    void OnAppData();
    void OnEeprom();
    // One tick of a timer: the port view on the dialog's own timer, the error watch on any.
    void OnTimer(int timerId);
    // The close command: an open sub-dialog is closed first.
    void reject() override;

    // The sub-dialog now running on top, or null.
    QDialog* OpenSubDialog() const { return m_subDialog; }
    bool Polling() const { return m_timer.isActive(); }

protected:
    void OnInitDialog() override;

private:
    void ReadLog();
    void ShowLog();
    bool RawHexChecked() const;
    ErrorLogEntry Entry(int k) const;
    void RunSubDialog(QDialog& dialog);

    MachineProfile* m_profile;
    MachineParam* m_settings;
    MachineStatus* m_status;
    CCGBase* m_machine;
    QTimer m_timer;
    std::array<int, kLogCapacity> m_words{};
    int m_entries = 0;
    int m_wordsPerEntry = 0;
    QPointer<QDialog> m_subDialog;
};
