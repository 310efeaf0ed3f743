#pragma once

#include <cstdint>

#include <QString>
#include <QTimer>

#include "platform/ExchangeDialog.h"

class CCGBase;
class QDragEnterEvent;
class QDropEvent;

// "Firmware Update": shown instead of the machine set-up while the machine's boot loader
// answers. The operator picks a firmware file (REFERENCE or by dropping it), UPDATE sends it,
// and the boot loader's state and progress are polled every 100 ms. Enter and Escape do
// nothing and there is no close box: EXIT, or the boot loader no longer answering, ends it.
class CFirmUpdateDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 456;
    static constexpr int kFileNameId = 1154;
    static constexpr int kVersionId = 1461;
    static constexpr int kStateId = 1421;
    static constexpr int kReferenceId = 1458;
    static constexpr int kProgressId = 1462;
    static constexpr int kExitId = 1460;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;
    static constexpr std::uint8_t kStateWaiting = 1;
    static constexpr std::uint8_t kStateComplete = 6;

    explicit CFirmUpdateDlg(CCGBase* machine, QWidget* parent = nullptr);

    // The text of a boot state code; empty for a code the boot loader does not have.
    static QString StateText(int stateCode);

    void OnReference();
    // UPDATE, the dialog's OK.
    void OnUpdate();
    void OnExit();
    // Takes the files in turn: the last one is the firmware file.
    void OnDropFiles(const QStringList& paths);
    void OnTimer(int timerId);

    // Whether the boot loader is still polled.
    bool Polling() const { return m_timer.isActive(); }

    void accept() override { OnUpdate(); }
    void reject() override {}

    QString m_path;
    std::uint8_t m_state = 0;
    std::uint8_t m_percent = 0;
    QString m_version;
    int m_fileChosen = 0;

protected:
    void OnInitDialog() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CCGBase* const m_machine;
    void ChooseFile(const QString& path);
    // The string id of what makes the file unusable as firmware; 0 when it will do.
    static unsigned FileRefusal(const QString& path);

    QTimer m_timer;
    bool m_sending = false;
};
