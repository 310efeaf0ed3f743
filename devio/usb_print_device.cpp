/*
 * Offers a USB printer device through file-like calls: open by printer name, read, write, device
 * control and close. Open turns the name into driver and port and these into a location, which the
 * transport connects to. The public calls do their work under one mutex that guards the
 * connection, its location and the overlapped flag. That flag, set by Open, decides whether a
 * Write with a record returns at once and ends through a callback, or waits for the transfer.
 */
#include "devio/usb_print_device.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>

#include "devio/overlapped_record.h"
#include "devio/slot_request_header.h"
#include "devio/vendor_control.h"

namespace kestrix {

namespace {

void SetCount(uint32_t* count, uint32_t value) {
    if (count) {
        *count = value;
    }
}

// A write without an overlapped record blocks its caller; the machine may hold one back for a
// while, but not for ever.
constexpr unsigned kBlockingWriteTimeoutMs = 5000;

// Shared by a blocking write and its callback. Both own it, because the waiting call can return
// while the callback is still releasing the mutex.
struct WriteCompletion {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    int error = 0;
    uint32_t transferred = 0;
};

}  // namespace

CUsbPrintDevice::CUsbPrintDevice(std::unique_ptr<platform::PrinterList> printers,
                                 std::unique_ptr<UsbTransport> transport,
                                 std::unique_ptr<RegistryBackend> registry)
    : printers_(std::move(printers)),
      transport_(std::move(transport)),
      registry_(std::move(registry)) {}

CUsbPrintDevice::~CUsbPrintDevice() {
    Close();
}

int32_t CUsbPrintDevice::Open(const char* printerName, uint32_t flagsAndAttributes) {
    if (!printerName) {
        return ReportFailure(EINVAL, nullptr);
    }
    // Held from the lookup to the last assignment, so two opens cannot interleave between the
    // comparison and the replacement.
    const std::lock_guard lock(mutex_);
    const std::optional<DeviceLocation> location = FindDevice(printerName);
    if (!location) {
        return ReportFailure(ENODEV, nullptr);
    }
    // The device is held without sharing: opening it a second time is refused.
    if (connection_ && *location == location_) {
        return ReportFailure(EBUSY, nullptr);
    }
    // Opened into a local, so the current connection is given up only once the new one stands.
    std::unique_ptr<UsbConnection> connection;
    if (const int error = transport_->Open(*location, connection)) {
        return ReportFailure(error, nullptr);
    }
    // Close would lock the mutex again and hang. This must precede the assignments, as it resets
    // the same fields.
    CloseLocked();
    connection_ = std::move(connection);
    location_ = *location;
    overlapped_ = (flagsAndAttributes & KESTRIX_FLAG_OVERLAPPED) != 0;
    return 1;
}

std::optional<DeviceLocation> CUsbPrintDevice::FindDevice(const char* printerName) {
    std::string driver;
    std::string port;
    if (!GetPrinterDriverPort(*printers_, printerName, driver, port)) {
        return std::nullopt;
    }
    // A given registry is the only source: when its search fails, the USB list is not tried.
    if (registry_) {
        return FindRegistryDevice(*registry_, driver, port);
    }
    return FindUsbDevice(port, transport_->ListPrinters());
}

int32_t CUsbPrintDevice::Read(void* buffer, uint32_t length, uint32_t* bytesRead,
                              KestrixOverlapped* overlapped) {
    // Cleared before the first check, so that each failing return leaves 0.
    SetCount(bytesRead, 0);
    const std::lock_guard lock(mutex_);
    if (!connection_) {
        return ReportFailure(ENODEV, overlapped);
    }
    if (!buffer && length > 0) {
        return ReportFailure(EINVAL, overlapped);
    }
    uint32_t transferred = 0;
    // Runs to its end with the mutex held, even when a record is given; other calls wait
    // meanwhile.
    if (const int error =
            connection_->BulkRead(static_cast<uint8_t*>(buffer), length, &transferred)) {
        return ReportFailure(error, overlapped);
    }
    SetCount(bytesRead, transferred);
    return ReportSuccess(transferred, overlapped);
}

int32_t CUsbPrintDevice::Write(const void* buffer, uint32_t length, uint32_t* bytesWritten,
                               KestrixOverlapped* overlapped) {
    SetCount(bytesWritten, 0);
    const std::lock_guard lock(mutex_);
    if (!connection_) {
        return ReportFailure(ENODEV, overlapped);
    }
    if (!buffer && length > 0) {
        return ReportFailure(EINVAL, overlapped);
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // The transfer may outlive this call, so it gets its own copy and the caller may reuse the
    // buffer. A null buffer of length 0 gives an empty vector.
    std::vector<uint8_t> data(bytes, bytes + length);
    // Returning early takes both a record and a device opened as overlapped; a record alone still
    // waits.
    if (!overlapped || !overlapped_) {
        return WriteAndWait(std::move(data), bytesWritten, overlapped);
    }
    // Must come before the submit: the callback may run at once, and marking afterwards would
    // overwrite its finished state.
    MarkPending(overlapped);
    // No time limit applies here. The callback holds the bare record pointer, so the caller must
    // keep the record alive until it is finished.
    const int error = connection_->SubmitBulkWrite(
        std::move(data), 0, [overlapped](int result, uint32_t transferred) {
            MarkFinished(overlapped, result == 0, transferred, result);
        });
    // A failed submit does not run the callback, so the record has to be ended here.
    if (error) {
        return ReportFailure(error, overlapped);
    }
    // Under way, like a pending overlapped write: the record tells the end.
    errno = EINPROGRESS;
    // The caller's count stays 0, since the callback reports the number of bytes through the
    // record alone.
    return 0;
}

// Called with mutex_ held, which stays locked through the wait. The callback takes only the
// completion's own mutex and so can still finish.
int32_t CUsbPrintDevice::WriteAndWait(std::vector<uint8_t> data, uint32_t* bytesWritten,
                                      KestrixOverlapped* overlapped) {
    const auto completion = std::make_shared<WriteCompletion>();
    const int error = connection_->SubmitBulkWrite(
        std::move(data), kBlockingWriteTimeoutMs, [completion](int result, uint32_t count) {
            const std::lock_guard lock(completion->mutex);
            completion->done = true;
            completion->error = result;
            completion->transferred = count;
            completion->ended.notify_all();
        });
    if (error) {
        return ReportFailure(error, overlapped);
    }
    // The transfer's own time limit bounds this wait.
    std::unique_lock lock(completion->mutex);
    // The predicate covers a callback that ran before the wait began, as well as spurious
    // wake-ups.
    completion->ended.wait(lock, [&] { return completion->done; });
    if (completion->error) {
        return ReportFailure(completion->error, overlapped);
    }
    SetCount(bytesWritten, completion->transferred);
    return ReportSuccess(completion->transferred, overlapped);
}

int32_t CUsbPrintDevice::DevIoCtl(uint32_t controlCode, const void* inBuffer, uint32_t inLength,
                                  void* outBuffer, uint32_t outLength, uint32_t* bytesReturned,
                                  KestrixOverlapped* overlapped) {
    SetCount(bytesReturned, 0);
    const std::lock_guard lock(mutex_);
    if (!connection_) {
        return ReportFailure(ENODEV, overlapped);
    }
    uint32_t transferred = 0;
    if (const int error =
            VendorControl(controlCode, static_cast<const uint8_t*>(inBuffer), inLength,
                          static_cast<uint8_t*>(outBuffer), outLength, transferred)) {
        return ReportFailure(error, overlapped);
    }
    SetCount(bytesReturned, transferred);
    return ReportSuccess(transferred, overlapped);
}

int CUsbPrintDevice::VendorControl(uint32_t controlCode, const uint8_t* in, uint32_t inLength,
                                   uint8_t* out, uint32_t outLength, uint32_t& transferred) {
    if (controlCode != KESTRIX_IOCTL_VENDOR_GET_COMMAND &&
        controlCode != KESTRIX_IOCTL_VENDOR_SET_COMMAND) {
        return EINVAL;
    }
    SlotRequestHeader header;
    // The header is copied out only after this check, which also keeps the subtraction for the
    // data length from wrapping.
    if (!in || inLength < sizeof header) {
        return EINVAL;
    }
    std::memcpy(&header, in, sizeof header);
    const int interfaceNumber = connection_->InterfaceNumber();
    if (controlCode == KESTRIX_IOCTL_VENDOR_GET_COMMAND) {
        if (outLength > kMaxControlDataLength || (!out && outLength > 0)) {
            return EINVAL;
        }
        // The reply length is at most 4096, so the cast loses nothing. Input after the header is
        // not used by a get.
        const SetupPacket setup = VendorSetupPacket(kVendorGetRequestType, header, interfaceNumber,
                                                    static_cast<uint16_t>(outLength));
        return connection_->ControlIn(setup, out, &transferred);
    }
    // An input of 3 bytes sends no data, 4099 bytes send the full 4096, and 4100 are refused.
    const uint32_t dataLength = inLength - sizeof header;
    if (dataLength > kMaxControlDataLength) {
        return EINVAL;
    }
    const SetupPacket setup = VendorSetupPacket(kVendorSetRequestType, header, interfaceNumber,
                                                static_cast<uint16_t>(dataLength));
    // Leaves transferred at 0, so a set command reports no returned bytes.
    return connection_->ControlOut(setup, in + sizeof header);
}

int32_t CUsbPrintDevice::Close() {
    const std::lock_guard lock(mutex_);
    CloseLocked();
    // Closing with nothing open succeeds too.
    return 1;
}

// The caller holds mutex_. Dropping the connection cancels the writes under way and waits a
// bounded time for their callbacks, which is why those must not need this mutex.
void CUsbPrintDevice::CloseLocked() {
    connection_.reset();
    location_ = DeviceLocation();
    overlapped_ = false;
}

}  // namespace kestrix
