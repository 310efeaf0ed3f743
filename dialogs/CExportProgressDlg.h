#pragma once

#include <QTimer>

#include "platform/ExchangeDialog.h"

class CCGBase;

// Shown modeless while the machine object converts the output list into one file: which file,
// how far, and a Cancel that stops the conversion.
class CExportProgressDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 455;
    static constexpr int kFileTextId = 1455;
    static constexpr int kProgressId = 1456;
    static constexpr int kPercentId = 1457;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;

    explicit CExportProgressDlg(CCGBase* machine, QWidget* parent = nullptr);

    // One tick of its timer: the machine object's progress into the controls.
    void OnTimer(int timerId);
    // Stops the conversion, then hides the window; the opener destroys it.
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    CCGBase* const m_machine;
    QTimer m_timer;
};
