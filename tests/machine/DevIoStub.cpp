// A stand-in for the device library: the nine exports record their arguments and answer as
// the test sets them up. Built a second time without WriteSlot.
#include <algorithm>
#include <cstring>

#include "tests/machine/DevIoStub.h"

namespace {

// Outlives a single test while the library stays loaded, so a test must assign a fresh
// DevIoStubState before it relies on counts or default answers.
DevIoStubState g_state;

// Keeps at most capacity bytes, while Write and WriteSlot record the full length apart: a Write of
// 100 bytes stores the first 64 and sets writeLength to 100. Null or empty input leaves the
// earlier bytes in place.
void CopyData(uint8_t* to, std::size_t capacity, const void* from, uint32_t length) {
    if (from && length > 0) {
        std::memcpy(to, from, std::min<std::size_t>(capacity, length));
    }
}

}  // namespace

extern "C" {

KESTRIX_API DevIoStubState* DevIoStubGetState() {
    return &g_state;
}

KESTRIX_API int32_t Open(const char* printer_name, uint32_t desired_access, uint32_t share_mode,
                         void* security_attributes, uint32_t creation_disposition,
                         uint32_t flags_and_attributes, void* template_file) {
    ++g_state.openCalls;
    // The last byte of openName is left at its initial zero, so a longer name is cut to 255
    // characters and still terminated. A null name is recorded as an empty one.
    std::strncpy(g_state.openName, printer_name ? printer_name : "", sizeof g_state.openName - 1);
    g_state.openAccess = desired_access;
    g_state.openShare = share_mode;
    g_state.openSecurity = security_attributes;
    g_state.openDisposition = creation_disposition;
    g_state.openFlags = flags_and_attributes;
    g_state.openTemplate = template_file;
    return g_state.openResult;
}

KESTRIX_API int32_t Read(void*, uint32_t, uint32_t*, KestrixOverlapped*) {
    ++g_state.otherCalls;
    return 0;
}

KESTRIX_API int32_t Write(const void* buffer, uint32_t length, uint32_t* bytes_written,
                          KestrixOverlapped* overlapped) {
    ++g_state.writeCalls;
    CopyData(g_state.writeData, sizeof g_state.writeData, buffer, length);
    g_state.writeLength = length;
    g_state.writeOverlapped = overlapped;
    switch (g_state.writeMode) {
        case DevIoStubState::kWriteOk:
            if (bytes_written) {
                *bytes_written = length;
            }
            return 1;
        case DevIoStubState::kWriteFail:
            return 0;
        case DevIoStubState::kWritePending:
            // The request stays open after this return until the test completes it through
            // writeOverlapped. The release store lets a thread that loads pending with acquire
            // order see what was written before it.
            __atomic_store_n(&overlapped->pending, 1, __ATOMIC_RELEASE);
            return 0;
        case DevIoStubState::kWriteEndedAtOnce:
            // Returns 0 like a failure, yet the overlapped record already carries success and the
            // full length; pending is left as the caller set it.
            overlapped->result = 1;
            overlapped->transferred = length;
            return 0;
    }
    return 0;
}

KESTRIX_API int32_t DevIoCtl(uint32_t, const void*, uint32_t, void*, uint32_t, uint32_t*,
                             KestrixOverlapped*) {
    ++g_state.otherCalls;
    return 0;
}

KESTRIX_API int32_t ReadSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                             KestrixOverlapped* overlapped, uint32_t slot, uint16_t value) {
    ++g_state.readSlotCalls;
    g_state.readSlotLength = out_length;
    g_state.readSlotSlot = slot;
    g_state.readSlotValue = value;
    g_state.readSlotHadCount = bytes_returned != nullptr;
    g_state.readSlotOverlapped = overlapped;
    // A prepared reply wins over the fill byte at value 4. The buffer is zeroed first, so a 3-byte
    // reply to a 64-byte read ends in 61 zeros.
    if (out_buffer && value == 4 && g_state.slotReplyLength > 0) {
        std::memset(out_buffer, 0, out_length);
        CopyData(static_cast<uint8_t*>(out_buffer), out_length, g_state.slotReply,
                 std::min<uint32_t>(g_state.slotReplyLength, sizeof g_state.slotReply));
    } else if (out_buffer) {
        std::memset(out_buffer, g_state.readSlotFill, out_length);
    }
    if (bytes_returned) {
        // The reported count does not depend on the bytes filled in, so a short read can be
        // staged. With just replyReadCount set to 0, a 64-byte read reports 0 at value 4 and 64 at
        // other values.
        const uint32_t count = value == 4 && g_state.replyReadCount != DevIoStubState::kLengthAsked
                                   ? g_state.replyReadCount
                                   : g_state.readSlotCount;
        *bytes_returned = count == DevIoStubState::kLengthAsked ? out_length : count;
    }
    return g_state.readSlotResult;
}

#ifndef DEVIO_STUB_WITHOUT_WRITESLOT
KESTRIX_API int32_t WriteSlot(const void* data, uint32_t length, uint32_t* bytes_written,
                              KestrixOverlapped* overlapped, uint32_t slot, uint16_t value) {
    ++g_state.writeSlotCalls;
    CopyData(g_state.writeSlotData, sizeof g_state.writeSlotData, data, length);
    g_state.writeSlotLength = length;
    g_state.writeSlotSlot = slot;
    g_state.writeSlotValue = value;
    // The count itself is not written, even on success; a test can check just whether a pointer
    // was passed.
    g_state.writeSlotHadCount = bytes_written != nullptr;
    g_state.writeSlotOverlapped = overlapped;
    return g_state.writeSlotResult;
}
#endif

KESTRIX_API int32_t StatusSlot(void*, uint32_t, uint32_t*, KestrixOverlapped*, uint32_t) {
    ++g_state.otherCalls;
    return 0;
}

KESTRIX_API int32_t VersionSlot(void*, uint32_t, uint32_t*, KestrixOverlapped*) {
    ++g_state.otherCalls;
    return 0;
}

KESTRIX_API int32_t Close(void) {
    ++g_state.closeCalls;
    return g_state.closeResult;
}

}  // extern "C"
