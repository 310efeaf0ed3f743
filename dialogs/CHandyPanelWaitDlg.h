#pragma once

#include <QTimer>

#include "platform/ExchangeDialog.h"

class CCGBase;
class MachineStatus;

// Shown while the machine is moved from its handy panel; it ends itself when the move is over
// (1) or an error is reported (2). Enter ends it with 1, Escape with 2.
class CHandyPanelWaitDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 470;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 500;

    CHandyPanelWaitDlg(CCGBase* machine, MachineStatus* status, QWidget* parent = nullptr);

    void OnTimer(int timerId);

protected:
    void OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CCGBase* const m_machine;
    MachineStatus* const m_status;
    QTimer m_timer;
};
