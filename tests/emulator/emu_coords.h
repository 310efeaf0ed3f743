// Coordinate systems of the machine, whose origins live in the parameter image (USR3PROF).
#pragma once

#include <array>
#include <cstdint>

#include "emu_state.h"

namespace kt316emu {

using Counts = std::array<int32_t, 4>;  // X, Y, Z, A

// Machine counts as seen in the coordinate system of a mode code (0 machine, 1 native user
// coordinates, 2 to 7 G54 to G59, 8 EXOFS; others count as machine coordinates).
Counts ToSystem(const Machine& m, uint32_t modeCode, const Counts& machine);
// The reverse: a target given in the coordinate system of a mode code, in machine counts.
Counts ToMachine(const Machine& m, uint32_t modeCode, const Counts& target);

// Stores the origin word of one axis (0 X to 3 A) of the system of a mode code as the
// parameter image holds it: native X, Y, Z in tens of counts, everything else in counts, G54
// to G59 relative to EXOFS. Machine coordinates (mode 0) have no origin to store.
void SetOriginWord(Machine& m, uint32_t modeCode, size_t axis, int32_t word);
// Makes a machine position (counts) the origin of one axis of the system of a mode code.
void SetOriginAt(Machine& m, uint32_t modeCode, size_t axis, int32_t position);

}  // namespace kt316emu
