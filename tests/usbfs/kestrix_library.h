// The built libkestrix.so, loaded as the program loads it and bound by name.
#pragma once

#include "devio/kestrix.h"

namespace usbfs {

struct KestrixLibrary {
    KestrixOpenFn open;
    KestrixReadFn read;
    KestrixWriteFn write;
    KestrixDevIoCtlFn devIoCtl;
    KestrixReadSlotFn readSlot;
    KestrixWriteSlotFn writeSlot;
    KestrixStatusSlotFn statusSlot;
    KestrixVersionSlotFn versionSlot;
    KestrixCloseFn close;
};

// Loads the library once per process; null members when a call is missing.
const KestrixLibrary& Kestrix();

// Open with the arguments the program passes.
int32_t OpenAsTheProgramDoes(const char* printer);

int32_t Pending(const KestrixOverlapped& record);
// Waits (a bounded number of short sleeps) until the record is no longer pending.
bool WaitUntilFinished(const KestrixOverlapped& record);

}  // namespace usbfs
