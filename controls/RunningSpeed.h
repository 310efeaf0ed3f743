#ifndef CONTROLS_RUNNINGSPEED_H
#define CONTROLS_RUNNINGSPEED_H

#include <optional>

struct SpindleProfile;

// The speed a running spindle turns at for a typed speed: what the machine keeps of it (held to
// the profile's range, then down to a multiple of its step), but never below the lowest step
// within the range, so a typed speed never stops the spindle. Nothing when no step of the
// profile lies within its range.
std::optional<int> RunningSpeed(int typed, const SpindleProfile& spindle);

#endif
