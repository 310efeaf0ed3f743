#include "dialogs/SpeedSpinBox.h"

#include "platform/Clock.h"

// The jog dialogs take Return from their controls: a typed speed is entered on leaving the spin.
SpeedSpinBox::SpeedSpinBox(QWidget* parent) : CSpeedSpin(parent) {
    setSingleStep(kStep);
    SetLeavingEnters(true);
}

int SpeedSpinBox::StepSize() {
    const std::int64_t now = platform::GetClock().NowMs();
    if (now - m_lastStep > kRunGapMs) {
        m_runStart = now;
    }
    m_lastStep = now;
    return now - m_runStart >= kFastAfterMs ? kFastStep : kStep;
}
