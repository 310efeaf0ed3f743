#pragma once

#include <QTimer>

#include "platform/ExchangeDialog.h"

class CCGBase;

// A tool is still gripped at start-up: it is released from the program ("Forced Release") or,
// with the handy panel, on the machine ("OK"). Button 2, Escape and the close box end it with
// 2, as does a machine that stops answering.
class CToolGrippedDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 461;
    static constexpr int kTextId = 1471;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;

    explicit CToolGrippedDlg(CCGBase* machine, QWidget* parent = nullptr);

    void OnTimer(int timerId);

    int m_handyPanel = 0;

protected:
    void OnInitDialog() override;

private:
    CCGBase* const m_machine;
    QTimer m_timer;
};
