#include "dialogs/SpeedSpinBox.h"

#include "platform/Clock.h"

// A typed speed counts once it is complete (Return, leaving the spin, the arrows), so no part
// of it reaches a running spindle.
SpeedSpinBox::SpeedSpinBox(QWidget* parent) : QSpinBox(parent) {
    setSingleStep(kStep);
    setKeyboardTracking(false);
}

void SpeedSpinBox::stepBy(int steps) {
    const std::int64_t now = platform::GetClock().NowMs();
    if (now - m_lastStep > kRunGapMs) {
        m_runStart = now;
    }
    m_lastStep = now;
    const int size = now - m_runStart >= kFastAfterMs ? kFastStep : kStep;
    setValue(value() + steps * size);
}
