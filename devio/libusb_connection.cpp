#include "devio/libusb_connection.h"

#include <cerrno>
#include <climits>

#include "devio/libusb_errors.h"

namespace kestrix {

namespace {

constexpr unsigned kControlTimeoutMs = 5000;
constexpr unsigned kReadTimeoutMs = 5000;
// The machine holds a write back while it works off what it has; only Close ends a write early.
constexpr unsigned kWriteTimeoutMs = 0;
// The event thread also looks at its stop flag this often, should an interruption be missed.
constexpr long kEventWaitSeconds = 1;

}  // namespace

LibusbConnection::LibusbConnection(libusb_context* context, libusb_device_handle* handle,
                                   const PrinterEndpoints& endpoints)
    : context_(context),
      handle_(handle),
      endpoints_(endpoints),
      events_([this] { HandleEvents(); }) {}

LibusbConnection::~LibusbConnection() {
    {
        std::unique_lock lock(mutex_);
        for (PendingWrite& write : writes_) {
            libusb_cancel_transfer(write.transfer);
        }
        writesEnded_.wait(lock, [this] { return writes_.empty(); });
    }
    libusb_release_interface(handle_, endpoints_.interfaceNumber);
    running_ = false;
    libusb_interrupt_event_handler(context_);
    events_.join();
    libusb_close(handle_);
}

void LibusbConnection::HandleEvents() {
    while (running_) {
        timeval wait{kEventWaitSeconds, 0};
        libusb_handle_events_timeout_completed(context_, &wait, nullptr);
    }
}

int LibusbConnection::ControlIn(const SetupPacket& setup, uint8_t* data, uint32_t* transferred) {
    const int result =
        libusb_control_transfer(handle_, setup.requestType, setup.request, setup.value, setup.index,
                                data, setup.length, kControlTimeoutMs);
    if (result < 0) {
        return ErrnoFromLibusb(result);
    }
    *transferred = static_cast<uint32_t>(result);
    return 0;
}

int LibusbConnection::ControlOut(const SetupPacket& setup, const uint8_t* data) {
    const int result =
        libusb_control_transfer(handle_, setup.requestType, setup.request, setup.value, setup.index,
                                const_cast<uint8_t*>(data), setup.length, kControlTimeoutMs);
    return result < 0 ? ErrnoFromLibusb(result) : 0;
}

int LibusbConnection::BulkRead(uint8_t* data, uint32_t length, uint32_t* transferred) {
    if (endpoints_.bulkIn == 0) {
        return EOPNOTSUPP;
    }
    if (length > INT_MAX) {
        return EINVAL;
    }
    int count = 0;
    const int result = libusb_bulk_transfer(handle_, endpoints_.bulkIn, data,
                                            static_cast<int>(length), &count, kReadTimeoutMs);
    *transferred = static_cast<uint32_t>(count);
    return ErrnoFromLibusb(result);
}

int LibusbConnection::SubmitBulkWrite(std::vector<uint8_t> data, WriteDone done) {
    if (data.size() > INT_MAX) {
        return EINVAL;
    }
    libusb_transfer* transfer = libusb_alloc_transfer(0);
    if (!transfer) {
        return ENOMEM;
    }
    const std::lock_guard lock(mutex_);
    PendingWrite& write =
        writes_.emplace_back(PendingWrite{this, transfer, std::move(data), std::move(done)});
    libusb_fill_bulk_transfer(transfer, handle_, endpoints_.bulkOut, write.data.data(),
                              static_cast<int>(write.data.size()), OnWriteEnded, &write,
                              kWriteTimeoutMs);
    if (const int result = libusb_submit_transfer(transfer)) {
        writes_.pop_back();
        libusb_free_transfer(transfer);
        return ErrnoFromLibusb(result);
    }
    return 0;
}

void LIBUSB_CALL LibusbConnection::OnWriteEnded(libusb_transfer* transfer) {
    auto* write = static_cast<PendingWrite*>(transfer->user_data);
    write->done(ErrnoFromTransferStatus(transfer->status),
                static_cast<uint32_t>(transfer->actual_length));
    LibusbConnection* owner = write->owner;
    libusb_free_transfer(transfer);
    const std::lock_guard lock(owner->mutex_);
    owner->writes_.remove_if([write](const PendingWrite& entry) { return &entry == write; });
    owner->writesEnded_.notify_all();
}

}  // namespace kestrix
