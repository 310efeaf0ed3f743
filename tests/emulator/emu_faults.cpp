#include "emu_faults.h"

#include <cerrno>

#include "emu_stream.h"

namespace kt316emu {
namespace {

void Unplug(Emulator& e, Machine& m) {
    m.plugged = false;
    if (e.open == &m) {
        e.openGone = true;
        FailPendingWrite(e, m, ENODEV);
    }
}

}  // namespace

void CountCall(Emulator& e) {
    for (Machine& m : e.machines) {
        if (m.unplugCountdown == 0)
            continue;
        if (--m.unplugCountdown == 0)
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
            if (arg == 0 || arg > 0xFF)
                return 0;
            m.failReplyCode = static_cast<uint8_t>(arg);
            return 1;
        default:
            return 0;
    }
}

void ClearFaults(Emulator& e, Machine& m) {
    m.plugged = true;
    m.unplugCountdown = 0;
    m.neverReady = false;
    m.writeFailure = false;
    m.writePendingForever = false;
    m.failReplyCode = 0;
    MovePendingWrite(e, m);
}

}  // namespace kt316emu
