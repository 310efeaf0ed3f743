/*
 * Fits a typed spindle speed to the profile's range and step, in whole numbers.
 */
#include "controls/RunningSpeed.h"

#include <algorithm>

#include "machine/MachineProfile.h"

std::optional<int> RunningSpeed(int typed, const SpindleProfile& spindle) {
    const int step = spindle.nRevReso;
    if (step <= 0) {
        return std::nullopt;
    }
    // std::clamp needs its upper bound at or above the lower.
    const int held = std::clamp(typed, spindle.nMinRev, std::max(spindle.nMinRev, spindle.nMaxRev));
    const int lowest = std::max(spindle.nMinRev, 1);
    // Rounds up: 120 with step 50 becomes 150.
    const int lowestStep = step * ((lowest + step - 1) / step);
    const int kept = std::max(step * (held / step), lowestStep);
    if (kept > spindle.nMaxRev) {
        return std::nullopt;
    }
    return kept;
}
