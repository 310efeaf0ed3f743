#pragma once

#include <cstdint>

#include "controls/CSpeedSpin.h"

// The spindle-speed spin: 100 rpm per step, 300 per step once the arrow has been held (or the
// key repeated) for a second. A typed speed is entered on leaving the spin.
class SpeedSpinBox final : public CSpeedSpin {
    Q_OBJECT

public:
    static constexpr int kStep = 100;
    static constexpr int kFastStep = 300;
    static constexpr int kFastAfterMs = 1000;
    // A pause longer than this between steps starts a new run of steps.
    static constexpr int kRunGapMs = 600;

    explicit SpeedSpinBox(QWidget* parent = nullptr);

protected:
    int StepSize() override;

private:
    std::int64_t m_runStart = 0;
    std::int64_t m_lastStep = -kRunGapMs - 1;
};
