#pragma once

#include <QTimer>

#include "dialogs/CMpPage.h"

class CCGBase;
class MachineParam;
class MachineStatus;

// "Modeling Machine": acceleration, spindle control, pause on return from out of range, the
// tool-sensor thickness (in the display unit) and the spindle's total run time. Opening it
// re-reads the machine's parameters into the settings; OK sends the acceleration. Its timer
// ends the whole sheet, as cancelled, once the machine reports an error.
class CMpMachinePage final : public CMpPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 216;
    static constexpr int kCtrlSpindleId = 1056;
    static constexpr int kPauseOnClipId = 1062;
    static constexpr int kAccelId = 1182;
    static constexpr int kThicknessId = 1183;
    static constexpr int kThicknessUnitId = 1184;
    static constexpr int kHoursId = 1180;
    static constexpr int kMinutesId = 1181;
    static constexpr int kTimerMs = 100;

    CMpMachinePage(MachineParam* settings, CCGBase* machine, MachineStatus* status);

    bool OnKillActive() override;
    void OnOK() override;
    // One tick of the page's timer.
    void OnTimer();

    MachineParam* m_settings;
    CCGBase* m_machine;
    MachineStatus* m_status;
    double m_thickness = 0.0;
    // The operator has typed into the thickness since the page showed it: until then OK keeps
    // the stored height exactly, whatever the display's rounding.
    bool m_thicknessTyped = false;

protected:
    void OnInitPage() override;

private:
    int m_inch = 0;
    QTimer m_timer;
};
