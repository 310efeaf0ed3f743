/*
 * Works out where a jog button sends the machine. The control id is looked up as direction bits
 * and the step mode gives a number of steps; ComputeTargets combines both with the current
 * position, the axis resolutions and the travel limits. Nothing is kept between calls, so a result
 * depends only on the arguments and the constant tables.
 */
#include "controls/JogDirections.h"

#include <cmath>

#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"

namespace jog {
namespace {

struct ButtonBits {
    int controlId;
    int bits;
};

constexpr ButtonBits kButtons[] = {
    {1269, kXMinus},          {1271, kXPlus},           {1273, kYBit4},
    {1265, kYBit8},           {1266, kZMinus},          {1365, kZPlus},
    {1272, kXMinus | kYBit4}, {1366, kXMinus | kYBit8}, {1274, kXPlus | kYBit4},
    {1268, kXPlus | kYBit8},  {1363, kAMinus},          {1364, kAPlus},
};

constexpr int kXBits = kXMinus | kXPlus;
constexpr int kYBits = kYBit4 | kYBit8;
constexpr std::size_t kX = 0, kY = 1, kZ = 2, kA = 3;

// Moves the step target by delta and the end target to the limit on one axis.
void Toward(Targets& t, std::size_t axis, double delta, double limit) {
    // The step is added to the current position, while the end is set outright and so does not
    // depend on the step size.
    t.step[axis] += delta;
    t.end[axis] = limit;
}

// A diagonal runs at 45 degrees and ends where the nearer limit is reached; an axis already at
// its limit is dropped.
void Diagonal(Targets& t, const Position& current) {
    const double dx = t.end[kX] - current[kX];
    const double dy = t.end[kY] - current[kY];
    if (dx == 0.0) {
        t.bits &= ~kXBits;
    }
    if (dy == 0.0) {
        t.bits &= ~kYBits;
    }
    // With one axis dropped, the other keeps its own limit as its end and runs straight.
    if (dx == 0.0 || dy == 0.0) {
        return;
    }
    // The longer distance is cut to the shorter one and keeps its sign. From (10, 10) with limits
    // (100, 40), dx is 90 and dy is 30, so the end is (40, 40).
    if (std::fabs(dx) > std::fabs(dy)) {
        t.end[kX] = current[kX] + std::copysign(std::fabs(dy), dx);
    } else if (std::fabs(dx) < std::fabs(dy)) {
        t.end[kY] = current[kY] + std::copysign(std::fabs(dx), dy);
    }
}

}  // namespace

int DirectionBits(int controlId) {
    for (const ButtonBits& b : kButtons) {
        if (b.controlId == controlId) {
            return b.bits;
        }
    }
    return 0;
}

bool IsDiagonal(int controlId) {
    const int bits = DirectionBits(controlId);
    return (bits & kXBits) != 0 && (bits & kYBits) != 0;
}

StepRule RuleOf(int stepMode) {
    switch (stepMode) {
        case 0:
            return {1, 3000.0};
        case 1:
            return {10, 3000.0};
        case 3:
            return {100, 200.0};
        // Modes 2 and 4 come here, as does any unknown mode.
        default:
            return {100, 3000.0};
    }
}

bool IsContinuous(int stepMode) {
    return stepMode == 3 || stepMode == 4;
}

Targets ComputeTargets(int controlId, int stepMode, const MachineStatus& current,
                       const MachineProfile& profile, const MachineParam& settings) {
    const Position here{current.x, current.y, current.z, current.a, current.b, current.c};
    // Both targets start at the current position, so axes without a bit stay where they are; an
    // unknown id gives no movement at all.
    Targets t{here, here, DirectionBits(controlId)};
    const double n = RuleOf(stepMode).steps;
    const Triple& reso = profile.vReso;
    const Triple& low = profile.area.min;
    const Triple& high = profile.area.max;
    const RotAxisProfile& rotary = profile.rotAxisProfiles[0];
    // Bit 4 moves toward the Y maximum, unless the settings turn Y to the tool's direction.
    const bool swapY = settings.bYAxisMoveDirSameAsTool != 0;
    const int towardYMax = swapY ? kYBit8 : kYBit4;
    const int towardYMin = swapY ? kYBit4 : kYBit8;
    if (t.bits & kXMinus) {
        // In mode 1 with a resolution of 0.001, the step target moves by -0.01.
        Toward(t, kX, -n * reso[0], low[0]);
    }
    if (t.bits & kXPlus) {
        Toward(t, kX, n * reso[0], high[0]);
    }
    if (t.bits & towardYMax) {
        Toward(t, kY, n * reso[1], high[1]);
    }
    if (t.bits & towardYMin) {
        Toward(t, kY, -n * reso[1], low[1]);
    }
    if (t.bits & kZMinus) {
        Toward(t, kZ, -n * reso[2], low[2]);
    }
    if (t.bits & kZPlus) {
        Toward(t, kZ, n * reso[2], high[2]);
    }
    if (t.bits & kAMinus) {
        Toward(t, kA, -n * rotary.dResoCC, rotary.dAreaMin);
    }
    if (t.bits & kAPlus) {
        Toward(t, kA, n * rotary.dResoCC, rotary.dAreaMax);
    }
    // Has to come last, because Diagonal reads the X and Y ends set above.
    if (IsDiagonal(controlId)) {
        Diagonal(t, here);
    }
    return t;
}

}  // namespace jog
