// Completion of the caller's overlapped record. pending is read by the caller without the
// emulator's lock, so it is stored last, with release order.
#pragma once

#include <cstdint>

#include "kestrix.h"

namespace kt316emu {

inline void FinishRecord(KestrixOverlapped* o, bool ok, uint32_t transferred, int32_t error) {
    if (o == nullptr)
        return;
    o->result = ok ? 1 : 0;
    o->transferred = transferred;
    o->error = error;
    __atomic_store_n(&o->pending, 0, __ATOMIC_RELEASE);
}

inline void MarkRecordPending(KestrixOverlapped* o) {
    o->result = 0;
    o->transferred = 0;
    o->error = 0;
    __atomic_store_n(&o->pending, 1, __ATOMIC_RELEASE);
}

}  // namespace kt316emu
