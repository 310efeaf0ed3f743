#pragma once

#include <QString>
#include <QTimer>

#include "platform/ExchangeDialog.h"

class CCGBase;

// A modeless "please wait" while the machine sets itself up or skips data. It watches the
// machine on its own and hides itself (result 2) once the machine stops answering; its creator
// destroys it. Enter and Escape do nothing.
class CWaitMessageDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 463;
    static constexpr int kIconId = 1306;
    static constexpr int kTextId = 1472;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;

    explicit CWaitMessageDlg(CCGBase* machine, QWidget* parent = nullptr);

    void OnTimer(int timerId);

    // 0 application, 1 error, 2 question, 3 exclamation, 4 information; others: no icon.
    int m_iconKind = 4;
    QString m_text;

protected:
    void OnInitDialog() override;

private:
    CCGBase* const m_machine;
    QTimer m_timer;
};
