/*
 * Provides the one Emulator of the process, lookups of its machines and the recording of
 * violations.
 */
#include "emu_state.h"

namespace kt316emu {

Emulator& Emu() {
    static Emulator emulator;
    return emulator;
}

Machine* FindMachine(Emulator& e, const char* name) {
    if (name == nullptr)
        return nullptr;
    for (Machine& m : e.machines) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

Machine* Device(Emulator& e) {
    // After an unplug e.open is still set, so openGone has to be tested as well.
    if (e.open == nullptr || e.openGone)
        return nullptr;
    return e.open;
}

void Violate(Emulator& e, const Machine& m, int32_t kind, uint8_t code, uint32_t length) {
    e.violations.push_back({kind, code, length, e.calls.size(), m.name});
}

}  // namespace kt316emu
