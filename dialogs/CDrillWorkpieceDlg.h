#pragma once

#include <QTimer>

#include "platform/ExchangeDialog.h"

class CCGBase;
class MachineParam;
class MachineProfile;
class MachineStatus;

// "Drill Workpiece": turns the rotary axis without end while the operator drills a support
// hole with a centre drill, until Stop. Every way out stops the machine first.
class CDrillWorkpieceDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 404;
    static constexpr int kRotateId = 1416;
    static constexpr int kStopId = 1027;
    static constexpr int kPictureIds[3] = {1418, 1420, 1419};
    static constexpr int kBitmapIds[3] = {406, 407, 405};
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;

    explicit CDrillWorkpieceDlg(QWidget* parent = nullptr);

    void OnRotate();
    void OnStop();
    void OnTimer(int timerId);

    // Close ends with 1, Cancel (Escape, the close box) with 2; both stop first.
    void accept() override;
    void reject() override;

    MachineProfile* m_profile = nullptr;
    MachineParam* m_settings = nullptr;
    MachineStatus* m_status = nullptr;
    CCGBase* m_machine = nullptr;
    int m_stop = 0;

protected:
    void OnInitDialog() override;

private:
    QTimer m_timer;
};
