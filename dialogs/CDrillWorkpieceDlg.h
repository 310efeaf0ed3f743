#pragma once

#include <QTimer>

#include "controls/MachineRecords.h"
#include "platform/ExchangeDialog.h"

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

    explicit CDrillWorkpieceDlg(const MachineRecords& records, QWidget* parent = nullptr);

    void OnRotate();
    void OnStop();
    void OnTimer(int timerId);

    // Close ends with 1, Cancel (Escape, the close box) with 2; both stop first.
    void accept() override;
    void reject() override;

    int m_stop = 0;

protected:
    void OnInitDialog() override;

private:
    MachineProfile* const m_profile;
    MachineParam* const m_settings;
    MachineStatus* const m_status;
    CCGBase* const m_machine;
    QTimer m_timer;
};
