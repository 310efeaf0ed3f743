#ifndef CONTROLS_JOGDIRECTIONS_H
#define CONTROLS_JOGDIRECTIONS_H

#include <array>

class MachineParam;
class MachineProfile;
class MachineStatus;

// What a jog button moves: its direction bits, chosen by its control id, and the two targets
// of one tick, in machine coordinates.
namespace jog {

inline constexpr int kXMinus = 1;
inline constexpr int kXPlus = 2;
inline constexpr int kYBit4 = 4;  // toward the Y maximum unless the Y convention swaps it
inline constexpr int kYBit8 = 8;
inline constexpr int kZMinus = 16;
inline constexpr int kZPlus = 32;
inline constexpr int kAPlus = 64;
inline constexpr int kAMinus = 128;

// The bits of the button with the control id; 0 for the centre button and any other id.
int DirectionBits(int controlId);
bool IsDiagonal(int controlId);

// Steps per press and speed in mm/min of a step mode (0-2 steps, 3-4 continuous).
struct StepRule {
    int steps;
    double speed;
};
StepRule RuleOf(int stepMode);
bool IsContinuous(int stepMode);

using Position = std::array<double, 6>;  // X, Y, Z, A, B, C

struct Targets {
    Position step;  // one step of the mode's size from the current position
    Position end;   // the end of the travel, at 45 degrees for a diagonal
    int bits;       // the bits left once the diagonal dropped an axis that cannot move
};

Targets ComputeTargets(int controlId, int stepMode, const MachineStatus& current,
                       const MachineProfile& profile, const MachineParam& settings);

}  // namespace jog

#endif
