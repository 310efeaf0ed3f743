/*
 * Loads the library once, binds its calls by name and offers helpers for opening a printer and
 * waiting on an overlapped record. Callers reach the calls through Kestrix(), which loads on first
 * use and keeps the library open. After an overlapped call, Pending and WaitUntilFinished watch
 * the record that was passed in.
 */
#include "kestrix_library.h"

#include <dlfcn.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace usbfs {

namespace {

template <typename F>
F Bind(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

const KestrixLibrary& Kestrix() {
    // If loading throws, the static stays uninitialised and the next call tries again.
    static const KestrixLibrary kestrix = [] {
        void* library = dlopen(KESTRIX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            throw std::runtime_error(dlerror());
        }
        // Filled by position, so the order must match the members of KestrixLibrary.
        return KestrixLibrary{Bind<KestrixOpenFn>(library, "Open"),
                              Bind<KestrixReadFn>(library, "Read"),
                              Bind<KestrixWriteFn>(library, "Write"),
                              Bind<KestrixDevIoCtlFn>(library, "DevIoCtl"),
                              Bind<KestrixReadSlotFn>(library, "ReadSlot"),
                              Bind<KestrixWriteSlotFn>(library, "WriteSlot"),
                              Bind<KestrixStatusSlotFn>(library, "StatusSlot"),
                              Bind<KestrixVersionSlotFn>(library, "VersionSlot"),
                              Bind<KestrixCloseFn>(library, "Close")};
    }();
    return kestrix;
}

int32_t OpenAsTheProgramDoes(const char* printer) {
    return Kestrix().open(printer, KESTRIX_GENERIC_READ | KESTRIX_GENERIC_WRITE, 0, nullptr,
                          KESTRIX_OPEN_EXISTING,
                          KESTRIX_FILE_ATTRIBUTE_NORMAL | KESTRIX_FLAG_OVERLAPPED, nullptr);
}

int32_t Pending(const KestrixOverlapped& record) {
    // Acquire order keeps later reads of the record's other fields from moving ahead of this one.
    return __atomic_load_n(&record.pending, __ATOMIC_ACQUIRE);
}

bool WaitUntilFinished(const KestrixOverlapped& record) {
    // The event thread ends a write within microseconds here; the bound only keeps a broken
    // build from hanging the suite.
    for (int i = 0; i < 5000 && Pending(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reads the flag once more, so a write that ends during the last sleep still counts.
    return !Pending(record);
}

}  // namespace usbfs
