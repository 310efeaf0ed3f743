// Command text streamed to the machine by bulk writes: a bounded buffer that the machine works
// off per status request, and the one write that waits for room.
#pragma once

#include <cstdint>
#include <mutex>

#include "emu_state.h"

namespace kt316emu {

// The Write export on machine m. A write that does not fit goes pending when the caller gave
// an overlapped record on a device opened overlapped; otherwise it waits on lock for room.
int32_t StreamWrite(Emulator& e, std::unique_lock<std::mutex>& lock, Machine& m,
                    const uint8_t* data, uint32_t length, uint32_t* written, KestrixOverlapped* o);
// Works off up to bytes of the held text and lets a pending write move in.
void DrainStream(Emulator& e, Machine& m, uint32_t bytes);
// Drops the held text; a pending write is taken whole (the machine skips the data).
void DiscardStream(Emulator& e, Machine& m);
// Lets a pending write move in as far as there is room.
void MovePendingWrite(Emulator& e, Machine& m);
// Ends a pending write as failed with error.
void FailPendingWrite(Emulator& e, Machine& m, int32_t error);
// Closes the open device; a pending write on it is cancelled.
void CloseDevice(Emulator& e);

}  // namespace kt316emu
