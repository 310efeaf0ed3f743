// The nine calls of the library; everything else stays hidden.
#include <cerrno>
#include <cstring>
#include <vector>

#include "devio/device_io_app.h"
#include "devio/kestrix.h"
#include "devio/overlapped_record.h"
#include "devio/slot_request_header.h"
#include "devio/vendor_control.h"

namespace {

// The object lives in the CDeviceIoApp instance and is fetched anew by each call, so nothing here
// keeps a reference between calls.
kestrix::CUsbPrintDevice& Device() {
    return kestrix::CDeviceIoApp::Instance().Device();
}

// Ends a slot call before the device is involved: clears the count if there is one, then lets
// ReportFailure put EINVAL into errno and the record and supply the 0 to return.
int32_t RefuseSlot(uint32_t* bytesReturned, KestrixOverlapped* overlapped) {
    if (bytesReturned) {
        *bytesReturned = 0;
    }
    return kestrix::ReportFailure(EINVAL, overlapped);
}

// The header is the entire input, since a get request sends no data of its own; the answer goes
// straight to the caller's buffer. The callers pass a temporary header, which lives until this
// call has returned.
int32_t GetCommand(const kestrix::SlotRequestHeader& header, void* outBuffer, uint32_t outLength,
                   uint32_t* bytesReturned, KestrixOverlapped* overlapped) {
    return Device().DevIoCtl(KESTRIX_IOCTL_VENDOR_GET_COMMAND, &header, sizeof header, outBuffer,
                             outLength, bytesReturned, overlapped);
}

}  // namespace

extern "C" {

int32_t Open(const char* printer_name, uint32_t, uint32_t, void*, uint32_t,
             uint32_t flags_and_attributes, void*) {
    return Device().Open(printer_name, flags_and_attributes);
}

int32_t Read(void* buffer, uint32_t length, uint32_t* bytes_read, KestrixOverlapped* overlapped) {
    return Device().Read(buffer, length, bytes_read, overlapped);
}

int32_t Write(const void* buffer, uint32_t length, uint32_t* bytes_written,
              KestrixOverlapped* overlapped) {
    return Device().Write(buffer, length, bytes_written, overlapped);
}

int32_t DevIoCtl(uint32_t control_code, const void* in_buffer, uint32_t in_length, void* out_buffer,
                 uint32_t out_length, uint32_t* bytes_returned, KestrixOverlapped* overlapped) {
    return Device().DevIoCtl(control_code, in_buffer, in_length, out_buffer, out_length,
                             bytes_returned, overlapped);
}

int32_t ReadSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                 KestrixOverlapped* overlapped, uint32_t slot, uint16_t value) {
    // Checked before the header is built, because the slot number becomes part of the request
    // code: slot 7 gives 0xF7, and 8 is refused.
    if (slot > kestrix::kLastSlot) {
        return RefuseSlot(bytes_returned, overlapped);
    }
    return GetCommand(kestrix::SlotHeader(slot, value), out_buffer, out_length, bytes_returned,
                      overlapped);
}

int32_t WriteSlot(const void* data, uint32_t length, uint32_t*, KestrixOverlapped* overlapped,
                  uint32_t slot, uint16_t value) {
    // The length is checked before the buffer is sized from it, which also keeps the later cast to
    // 32 bits exact. Null data is accepted when the length is 0.
    if (slot > kestrix::kLastSlot || length > kestrix::kMaxControlDataLength ||
        (!data && length > 0)) {
        return RefuseSlot(nullptr, overlapped);
    }
    const kestrix::SlotRequestHeader header = kestrix::SlotHeader(slot, value);
    // The control takes one contiguous input, so header and data are joined: 10 data bytes need
    // sizeof header + 10.
    std::vector<uint8_t> request(sizeof header + length);
    std::memcpy(request.data(), &header, sizeof header);
    // With no data the pointer may be null, and memcpy must not be given a null pointer even for 0
    // bytes.
    if (length > 0) {
        std::memcpy(request.data() + sizeof header, data, length);
    }
    // Receives the count from DevIoCtl and is then dropped; the caller's own count stays
    // untouched.
    uint32_t written = 0;
    return Device().DevIoCtl(KESTRIX_IOCTL_VENDOR_SET_COMMAND, request.data(),
                             static_cast<uint32_t>(request.size()), nullptr, 0, &written,
                             overlapped);
}

int32_t StatusSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                   KestrixOverlapped* overlapped, uint32_t slot) {
    if (slot > kestrix::kLastSlot) {
        return RefuseSlot(bytes_returned, overlapped);
    }
    return GetCommand(kestrix::StatusHeader(slot), out_buffer, out_length, bytes_returned,
                      overlapped);
}

int32_t VersionSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                    KestrixOverlapped* overlapped) {
    return GetCommand(kestrix::VersionHeader(), out_buffer, out_length, bytes_returned, overlapped);
}

int32_t Close(void) {
    return Device().Close();
}

}  // extern "C"
