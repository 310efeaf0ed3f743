#pragma once

#include <QTimer>

#include "platform/ExchangeDialog.h"

class CCGBase;
class MachineParam;

// The machine waits for its command set after power-on: the operator picks TQL-1 or NC code,
// presses "Set" and confirms with [ENTER] on the machine. "Close" gives up (closed flag 1); a
// machine that confirms on its own ends the dialog with the closed flag 0.
class CCommandSetDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 447;
    static constexpr int kTextId = 1432;
    static constexpr int kTqlId = 1434;
    static constexpr int kNcCodeId = 1435;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;

    CCommandSetDlg(CCGBase* machine, MachineParam* settings, QWidget* parent = nullptr);

    void OnTimer(int timerId);
    // "Set": the choice goes to the settings and the machine, then the wait for [ENTER]. A
    // machine that stops answering meanwhile ends the dialog as "Close".
    void OnSet();
    void reject() override;

    int m_closed = 0;

protected:
    void OnInitDialog() override;

private:
    CCGBase* const m_machine;
    MachineParam* const m_settings;
    QTimer m_timer;
};
