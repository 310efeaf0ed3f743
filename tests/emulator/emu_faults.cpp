/*
 * Arms, counts down and clears the faults of a machine. SetFault only stores a flag or a countdown
 * in the Machine; CountCall then spends the countdowns of every configured machine, open or not,
 * and unplugs those whose fault strikes.
 */
#include "emu_faults.h"

#include <cerrno>

#include "emu_stream.h"

namespace kt316emu {
namespace {

void Unplug(Emulator& e, Machine& m) {
    m.plugged = false;
    if (e.open == &m) {
        // e.open keeps pointing at the machine; this flag is what makes Device return null.
        e.openGone = true;
        FailPendingWrite(e, m, ENODEV);
    }
}

// Whether a countdown set runs out with this call.
bool RunsOut(uint32_t& countdown) {
    // A countdown of 3 strikes on the third call, then rests at 0, which counts as not set.
    return countdown > 0 && --countdown == 0;
}

// Every countdown is looked at, so that each counts every call of its kind.
bool Strikes(Machine& m, CallKind kind) {
    bool strikes = RunsOut(m.unplugCountdown);
    // The kind is tested first, so other calls leave the write countdown alone.
    if (kind == CallKind::kBulkWrite && RunsOut(m.unplugWriteCountdown))
        strikes = true;
    if (m.unplugWhileWriteWaits && m.pending) {
        m.unplugWhileWriteWaits = false;
        strikes = true;
    }
    return strikes;
}

}  // namespace

void CountCall(Emulator& e, CallKind kind) {
    for (Machine& m : e.machines) {
        if (Strikes(m, kind))
            Unplug(e, m);
    }
}

int32_t SetFault(Machine& m, int32_t fault, uint32_t arg) {
    switch (fault) {
        case KT316EMU_FAULT_UNPLUG_AT_CALL:
            if (arg == 0)
                return 0;
            m.unplugCountdown = arg;
            return 1;
        case KT316EMU_FAULT_NEVER_READY:
            m.neverReady = true;
            return 1;
        case KT316EMU_FAULT_WRITE_FAILURE:
            m.writeFailure = true;
            return 1;
        case KT316EMU_FAULT_WRITE_PENDING_FOREVER:
            m.writePendingForever = true;
            return 1;
        case KT316EMU_FAULT_REPLY_FAILS:
            // The code is kept in 8 bits with 0 meaning none, so 256 would wrap to no fault.
            if (arg == 0 || arg > 0xFF)
                return 0;
            m.failReplyCode = static_cast<uint8_t>(arg);
            return 1;
        case KT316EMU_FAULT_UNPLUG_AT_WRITE:
            if (arg == 0)
                return 0;
            m.unplugWriteCountdown = arg;
            return 1;
        case KT316EMU_FAULT_UNPLUG_WHILE_WRITE_WAITS:
            m.unplugWhileWriteWaits = true;
            return 1;
        default:
            return 0;
    }
}

void ClearFaults(Emulator& e, Machine& m) {
    m.plugged = true;
    m.unplugCountdown = 0;
    m.unplugWriteCountdown = 0;
    m.unplugWhileWriteWaits = false;
    m.neverReady = false;
    m.writeFailure = false;
    m.writePendingForever = false;
    m.failReplyCode = 0;
    // Comes last, so the pending write is handled with the fault flags already down.
    MovePendingWrite(e, m);
}

}  // namespace kt316emu
