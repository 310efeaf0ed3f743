// The nine calls of the device library, answered by the emulated machine behind the open
// printer. Every call is counted for the unplug faults and written to the transcript.
#include <cerrno>
#include <mutex>

#include "emu_faults.h"
#include "emu_overlapped.h"
#include "emu_slot.h"
#include "emu_state.h"
#include "emu_stream.h"
#include "kestrix.h"

using namespace kt316emu;

namespace {

// Turns each device call into a counted step on one shared emulator. An export locks the emulator,
// opens a record with StartCall, asks for the machine behind the open printer and hands the result
// to EndCall, which completes a failed overlapped record, stores the transcript entry and sets
// errno. Slot, version and control calls meet in Get and Set. Bulk writes go to the stream
// instead, which settles its own result because a write may stay pending. Counting must come
// before the look at the device, since the count itself can unplug the machine.
constexpr uint32_t kHighestSlot = 7;
constexpr uint32_t kVendorHeaderSize = 3;

// Counting comes first so that an unplug due at this call already makes this call fail. The kind
// separates bulk writes from other calls, as one fault counts only those.
CallRecord StartCall(Emulator& e, int32_t call, CallKind kind = CallKind::kOther) {
    CountCall(e, kind);
    CallRecord r;
    r.call = call;
    // Only the transcript shows the printer; without it a long job copies no name per call.
    if (e.transcript && e.open != nullptr)
        r.printer = e.open->name;
    return r;
}

// Completes the overlapped record only on failure, with 0 bytes. On success the caller has already
// done so, since it alone knows the byte count.
int32_t EndCall(Emulator& e, CallRecord&& r, bool ok, int32_t error, KestrixOverlapped* o) {
    if (!ok)
        FinishRecord(o, false, 0, error);
    r.result = ok ? 1 : 0;
    // Copied out before the record is moved into the transcript.
    const int32_t result = r.result;
    if (e.transcript)
        e.calls.push_back(std::move(r));
    // Set last, so that storing the transcript entry cannot overwrite it. On success errno keeps
    // its old value.
    if (!ok)
        errno = error;
    return result;
}

// Answers a call with bad arguments. It is still counted and recorded, but with request 0, as it
// never reaches a machine. It takes the lock itself, so it must be called before the export locks.
int32_t Refuse(int32_t call, KestrixOverlapped* o) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    return EndCall(e, StartCall(e, call), false, EINVAL, o);
}

// A vendor request call on the open device; error is 0 when the device can take it.
struct VendorCall {
    CallRecord record;
    Machine* machine;
    int32_t error;
};

VendorCall StartVendorCall(Emulator& e, int32_t call, uint8_t request, uint16_t value,
                           const void* buffer, uint32_t length) {
    // Members of a braced list are initialized from left to right, so the call is counted before
    // Device looks for the machine. In the other order, a call that unplugs the machine would
    // still find it there.
    VendorCall c{StartCall(e, call), Device(e), 0};
    c.record.request = request;
    c.record.value = value;
    c.record.length = length;
    // A missing device outranks a bad buffer. A null buffer is accepted when the length is 0.
    if (c.machine == nullptr) {
        c.error = ENODEV;
    } else if (buffer == nullptr && length > 0) {
        c.error = EFAULT;
    }
    return c;
}

// Serves the calls that read from the machine. EPIPE reports a request the machine turned down,
// and the transcript keeps the n bytes delivered, not the whole buffer.
int32_t Get(int32_t call, uint8_t request, uint16_t value, void* out, uint32_t length,
            uint32_t* returned, KestrixOverlapped* o) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    VendorCall c = StartVendorCall(e, call, request, value, out, length);
    auto* bytes = static_cast<uint8_t*>(out);
    uint32_t n = 0;
    if (c.error == 0 && !VendorGet(e, *c.machine, request, value, bytes, length, &n)) {
        c.error = EPIPE;
    }
    // Written on failure too: n starts at 0, so a call that never reaches the machine reports 0
    // bytes.
    if (returned != nullptr)
        *returned = n;
    if (c.error == 0) {
        c.record.data.assign(bytes, bytes + n);
        FinishRecord(o, true, n, 0);
    }
    return EndCall(e, std::move(c.record), c.error == 0, c.error, o);
}

int32_t Set(int32_t call, uint8_t request, uint16_t value, const void* data, uint32_t length,
            KestrixOverlapped* o) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    VendorCall c = StartVendorCall(e, call, request, value, data, length);
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (c.error == 0) {
        // Recorded before the machine sees the block, so a block it turns down still appears in
        // the transcript with its bytes.
        c.record.data.assign(bytes, bytes + length);
        if (!VendorSet(e, *c.machine, request, value, bytes, length))
            c.error = EPIPE;
    }
    if (c.error == 0)
        FinishRecord(o, true, length, 0);
    return EndCall(e, std::move(c.record), c.error == 0, c.error, o);
}

// The value stands high byte first: F0 00 04 gives 4, and F0 01 04 would give 0x0104, or 260.
uint16_t HeaderValue(const uint8_t* header) {
    return static_cast<uint16_t>(header[1] << 8 | header[2]);
}

}  // namespace

extern "C" {

KESTRIX_API int32_t Open(const char* printer_name, uint32_t, uint32_t, void*, uint32_t,
                         uint32_t flags_and_attributes, void*) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    CallRecord r = StartCall(e, KT316EMU_CALL_OPEN);
    // Replaces the name StartCall filled in, which is that of the device open until now, with the
    // one asked for.
    r.printer = printer_name != nullptr ? printer_name : "";
    Machine* m = FindMachine(e, printer_name);
    const bool ok = m != nullptr && m->plugged;
    if (ok) {
        // The earlier device is closed only once the new one is known to be usable, so a failed
        // open leaves it as it was. Closing also cancels its pending write.
        CloseDevice(e);
        e.open = m;
        e.openOverlapped = (flags_and_attributes & KESTRIX_FLAG_OVERLAPPED) != 0;
    }
    return EndCall(e, std::move(r), ok, m == nullptr ? ENOENT : ENODEV, nullptr);
}

// The machine sends nothing on its bulk-in endpoint.
KESTRIX_API int32_t Read(void*, uint32_t length, uint32_t* bytes_read,
                         KestrixOverlapped* overlapped) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    CallRecord r = StartCall(e, KT316EMU_CALL_READ);
    r.length = length;
    if (bytes_read != nullptr)
        *bytes_read = 0;
    // With a device open the call succeeds with 0 bytes and leaves the buffer untouched.
    const bool ok = Device(e) != nullptr;
    if (ok)
        FinishRecord(overlapped, true, 0, 0);
    return EndCall(e, std::move(r), ok, ENODEV, overlapped);
}

KESTRIX_API int32_t Write(const void* buffer, uint32_t length, uint32_t* bytes_written,
                          KestrixOverlapped* overlapped) {
    Emulator& e = Emu();
    // A unique_lock because StreamWrite is handed the lock itself along with the emulator.
    std::unique_lock lock(e.mutex);
    CallRecord r = StartCall(e, KT316EMU_CALL_WRITE, CallKind::kBulkWrite);
    r.length = length;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (bytes_written != nullptr)
        *bytes_written = 0;
    Machine* m = Device(e);
    if (m == nullptr || (bytes == nullptr && length > 0)) {
        return EndCall(e, std::move(r), false, m == nullptr ? ENODEV : EFAULT, overlapped);
    }
    if (!e.transcript)
        return StreamWrite(e, lock, *m, bytes, length, bytes_written, overlapped);
    // From here on EndCall is bypassed: a pending write also returns 0, and EndCall would complete
    // its overlapped record as failed. StreamWrite settles result, record and errno alone.
    r.data.assign(bytes, bytes + length);
    const int32_t result = StreamWrite(e, lock, *m, bytes, length, bytes_written, overlapped);
    // Storing the record may allocate and change errno, so the value from StreamWrite is saved and
    // put back.
    const int error = errno;
    r.result = result;
    e.calls.push_back(std::move(r));
    errno = error;
    return result;
}

KESTRIX_API int32_t DevIoCtl(uint32_t control_code, const void* in_buffer, uint32_t in_length,
                             void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                             KestrixOverlapped* overlapped) {
    const auto* header = static_cast<const uint8_t*>(in_buffer);
    const bool known = control_code == KESTRIX_IOCTL_VENDOR_SET_COMMAND ||
                       control_code == KESTRIX_IOCTL_VENDOR_GET_COMMAND;
    // The length check also guards the subtraction for the set command below, which would wrap
    // around for fewer than three bytes.
    if (!known || header == nullptr || in_length < kVendorHeaderSize) {
        return Refuse(KT316EMU_CALL_DEVIOCTL, overlapped);
    }
    if (control_code == KESTRIX_IOCTL_VENDOR_SET_COMMAND) {
        if (bytes_returned != nullptr)
            *bytes_returned = 0;
        return Set(KT316EMU_CALL_DEVIOCTL, header[0], HeaderValue(header),
                   header + kVendorHeaderSize, in_length - kVendorHeaderSize, overlapped);
    }
    return Get(KT316EMU_CALL_DEVIOCTL, header[0], HeaderValue(header), out_buffer, out_length,
               bytes_returned, overlapped);
}

KESTRIX_API int32_t ReadSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                             KestrixOverlapped* overlapped, uint32_t slot, uint16_t value) {
    // Checked before the sum is cut to one byte; otherwise slot 256 would pass for slot 0. The
    // same holds for the other slot calls.
    if (slot > kHighestSlot)
        return Refuse(KT316EMU_CALL_READSLOT, overlapped);
    return Get(KT316EMU_CALL_READSLOT, static_cast<uint8_t>(kSlotRequest + slot), value, out_buffer,
               out_length, bytes_returned, overlapped);
}

// The pointer for the bytes written is ignored; the count is reported only through the overlapped
// record.
KESTRIX_API int32_t WriteSlot(const void* data, uint32_t length, uint32_t*,
                              KestrixOverlapped* overlapped, uint32_t slot, uint16_t value) {
    if (slot > kHighestSlot)
        return Refuse(KT316EMU_CALL_WRITESLOT, overlapped);
    return Set(KT316EMU_CALL_WRITESLOT, static_cast<uint8_t>(kSlotRequest + slot), value, data,
               length, overlapped);
}

KESTRIX_API int32_t StatusSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                               KestrixOverlapped* overlapped, uint32_t slot) {
    if (slot > kHighestSlot)
        return Refuse(KT316EMU_CALL_STATUSSLOT, overlapped);
    return Get(KT316EMU_CALL_STATUSSLOT, static_cast<uint8_t>(kStatusRequest + slot), 0, out_buffer,
               out_length, bytes_returned, overlapped);
}

KESTRIX_API int32_t VersionSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                                KestrixOverlapped* overlapped) {
    return Get(KT316EMU_CALL_VERSIONSLOT, kVersionRequest, kVersionValue, out_buffer, out_length,
               bytes_returned, overlapped);
}

KESTRIX_API int32_t Close(void) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    // The record takes its printer name from the open device, so it has to start before
    // CloseDevice. Closing with no device open succeeds too.
    CallRecord r = StartCall(e, KT316EMU_CALL_CLOSE);
    CloseDevice(e);
    return EndCall(e, std::move(r), true, 0, nullptr);
}

}  // extern "C"
