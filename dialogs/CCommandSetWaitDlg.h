#pragma once

#include <QTimer>

#include "platform/ExchangeDialog.h"

class CCGBase;

// "Press the [ENTER] key on the modeling machine.": ends with OK (1), or with 2 once the
// machine has left its command-set state or stopped answering.
class CCommandSetWaitDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 452;
    static constexpr int kTextId = 1440;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;

    explicit CCommandSetWaitDlg(CCGBase* machine, QWidget* parent = nullptr);

    void OnTimer(int timerId);

    // Set when the dialog ended because the machine stopped answering.
    bool m_machineLost = false;

protected:
    void OnInitDialog() override;

private:
    CCGBase* const m_machine;
    QTimer m_timer;
};
