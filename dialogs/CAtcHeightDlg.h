#pragma once

#include <QTimer>

#include "platform/ExchangeDialog.h"

class CCGBase;

// "Adjust ATC Height": starts the machine's ATC height detection and lets the operator stop
// it. One detection ends the dialog; it cannot be closed while its result is shown.
class CAtcHeightDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 460;
    static constexpr int kStartId = 1469;
    static constexpr int kQuitId = 1473;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 500;

    explicit CAtcHeightDlg(CCGBase* machine, QWidget* parent = nullptr);

    void OnStartDetection();
    void OnQuit();
    void OnTimer(int timerId);

    // Close, Escape and the close box: only while the dialog may close.
    void reject() override;
    // The hidden OK does nothing.
    void accept() override {}

    int m_canClose = 1;
    int m_quitPressed = 0;

protected:
    void OnInitDialog() override;

private:
    CCGBase* const m_machine;
    // Start Detection and Close are offered exactly while Quit is not.
    void ShowDetecting(bool detecting);

    QTimer m_timer;
};
