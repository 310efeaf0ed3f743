// Faults a test injects into a machine.
#pragma once

#include <cstdint>

#include "emu_state.h"

namespace kt316emu {

// What a call of the nine exports is, as far as the unplug faults tell calls apart.
enum class CallKind { kOther, kBulkWrite };

// Counts one call of the nine exports; an unplug fault whose moment has come strikes now.
void CountCall(Emulator& e, CallKind kind);
// Returns 0 for an unknown fault or a bad argument.
int32_t SetFault(Machine& m, int32_t fault, uint32_t arg);
// Removes every fault and plugs the machine in again.
void ClearFaults(Emulator& e, Machine& m);

}  // namespace kt316emu
