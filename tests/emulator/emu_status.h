// The machine's 144-byte status reply and the machine time that passes per status request.
#pragma once

#include <cstdint>

#include "emu_coords.h"
#include "emu_state.h"

namespace kt316emu {

constexpr size_t kStatusReplySize = 144;

// One tick: a move advances by one step, held text drains, a data skip counts down. A paused
// machine neither moves nor drains.
void AdvanceOnStatus(Emulator& e, Machine& m);
// The status reply with positions in the coordinate system of modeCode.
void EncodeStatusReply(const Machine& m, uint32_t modeCode, uint8_t* out);

void StartMove(Machine& m, const Counts& target, int32_t speed);
void StopMove(Machine& m);

}  // namespace kt316emu
