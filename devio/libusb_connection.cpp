#include "devio/libusb_connection.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "devio/device_log.h"
#include "devio/libusb_errors.h"

namespace kestrix {

namespace {

constexpr unsigned kControlTimeoutMs = 5000;
constexpr unsigned kReadTimeoutMs = 5000;
// A cancelled write normally ends at once; one that does not is given up after this long.
constexpr std::chrono::milliseconds kCancelWait{1000};
// The event thread also looks at its stop flag this often, should an interruption be missed.
constexpr long kEventWaitSeconds = 1;

// The caller's side of a transfer that the event thread ends.
struct TransferWait {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

void LIBUSB_CALL OnTransferEnded(libusb_transfer* transfer) {
    auto* wait = static_cast<TransferWait*>(transfer->user_data);
    const std::lock_guard lock(wait->mutex);
    wait->done = true;
    wait->ended.notify_all();
}

// Submits the transfer and waits until it has ended (its own time limit bounds the wait); 0 or
// an errno value. libusb's synchronous calls are not used beside the event thread: when that
// thread ends their transfer, libusb 1.0.26 still reads it after telling the caller, who may
// have freed it by then.
int RunTransfer(libusb_transfer* transfer) {
    TransferWait wait;
    transfer->callback = OnTransferEnded;
    transfer->user_data = &wait;
    if (const int result = libusb_submit_transfer(transfer)) {
        return ErrnoFromLibusb(result);
    }
    std::unique_lock lock(wait.mutex);
    wait.ended.wait(lock, [&] { return wait.done; });
    return ErrnoFromTransferStatus(transfer->status);
}

// A control transfer with its data stage, run to its end: 0 or an errno value.
int RunControl(libusb_device_handle* handle, const SetupPacket& setup, uint8_t* stage,
               uint32_t* transferred) {
    std::vector<uint8_t> buffer(LIBUSB_CONTROL_SETUP_SIZE + setup.length);
    libusb_fill_control_setup(buffer.data(), setup.requestType, setup.request, setup.value,
                              setup.index, setup.length);
    const bool in = (setup.requestType & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
    if (!in && setup.length > 0) {
        std::memcpy(buffer.data() + LIBUSB_CONTROL_SETUP_SIZE, stage, setup.length);
    }
    libusb_transfer* transfer = libusb_alloc_transfer(0);
    if (!transfer) {
        return ENOMEM;
    }
    libusb_fill_control_transfer(transfer, handle, buffer.data(), nullptr, nullptr,
                                 kControlTimeoutMs);
    const int error = RunTransfer(transfer);
    const auto actual = static_cast<uint32_t>(transfer->actual_length);
    libusb_free_transfer(transfer);
    if (error) {
        return error;
    }
    if (in && actual > 0) {
        std::memcpy(stage, buffer.data() + LIBUSB_CONTROL_SETUP_SIZE, actual);
    }
    if (transferred) {
        *transferred = actual;
    }
    return 0;
}

}  // namespace

LibusbConnection::LibusbConnection(libusb_context* context, libusb_device_handle* handle,
                                   const PrinterEndpoints& endpoints)
    : context_(context),
      handle_(handle),
      endpoints_(endpoints),
      events_([this] { HandleEvents(); }) {}

LibusbConnection::~LibusbConnection() {
    std::list<PendingWrite> stuck = CancelWrites();
    libusb_release_interface(handle_, endpoints_.interfaceNumber);
    running_ = false;
    libusb_interrupt_event_handler(context_);
    events_.join();
    // Closing takes the stuck transfers off libusb's books; only then may they be freed.
    libusb_close(handle_);
    for (PendingWrite& write : stuck) {
        libusb_free_transfer(write.transfer);
        write.done(ECANCELED, 0);
    }
}

std::list<LibusbConnection::PendingWrite> LibusbConnection::CancelWrites() {
    std::unique_lock lock(mutex_);
    for (PendingWrite& write : writes_) {
        const int result = libusb_cancel_transfer(write.transfer);
        // NOT_FOUND: the write has ended already and its completion is on its way.
        if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_NOT_FOUND) {
            LogDeviceProblem(std::string("cancelling a write failed: ") +
                             libusb_error_name(result));
        }
    }
    std::list<PendingWrite> stuck;
    if (!writesEnded_.wait_for(lock, kCancelWait, [this] { return writes_.empty(); })) {
        LogDeviceProblem(std::to_string(writes_.size()) +
                         " cancelled write(s) did not end; the device is closed without them");
        stuck.splice(stuck.end(), writes_);
    }
    return stuck;
}

void LibusbConnection::HandleEvents() {
    while (running_) {
        timeval wait{kEventWaitSeconds, 0};
        libusb_handle_events_timeout_completed(context_, &wait, nullptr);
    }
}

int LibusbConnection::ControlIn(const SetupPacket& setup, uint8_t* data, uint32_t* transferred) {
    return RunControl(handle_, setup, data, transferred);
}

int LibusbConnection::ControlOut(const SetupPacket& setup, const uint8_t* data) {
    return RunControl(handle_, setup, const_cast<uint8_t*>(data), nullptr);
}

int LibusbConnection::BulkRead(uint8_t* data, uint32_t length, uint32_t* transferred) {
    if (endpoints_.bulkIn == 0) {
        return EOPNOTSUPP;
    }
    if (length > INT_MAX) {
        return EINVAL;
    }
    libusb_transfer* transfer = libusb_alloc_transfer(0);
    if (!transfer) {
        return ENOMEM;
    }
    libusb_fill_bulk_transfer(transfer, handle_, endpoints_.bulkIn, data, static_cast<int>(length),
                              nullptr, nullptr, kReadTimeoutMs);
    const int error = RunTransfer(transfer);
    *transferred = static_cast<uint32_t>(transfer->actual_length);
    libusb_free_transfer(transfer);
    return error;
}

int LibusbConnection::SubmitBulkWrite(std::vector<uint8_t> data, unsigned timeoutMs,
                                      WriteDone done) {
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
                              static_cast<int>(write.data.size()), OnWriteEnded, &write, timeoutMs);
    if (const int result = libusb_submit_transfer(transfer)) {
        writes_.pop_back();
        libusb_free_transfer(transfer);
        return ErrnoFromLibusb(result);
    }
    return 0;
}

void LIBUSB_CALL LibusbConnection::OnWriteEnded(libusb_transfer* transfer) {
    const auto* key = static_cast<const PendingWrite*>(transfer->user_data);
    LibusbConnection* owner = key->owner;
    const std::lock_guard lock(owner->mutex_);
    std::list<PendingWrite>& writes = owner->writes_;
    auto entry = writes.begin();
    while (entry != writes.end() && &*entry != key) {
        ++entry;
    }
    // A write the closing connection gave up on is ended there.
    if (entry == writes.end()) {
        return;
    }
    // Unlinked first, so that a Close from now on cannot cancel a freed transfer; ended under
    // the lock, so that Close cannot return before the caller's record is finished.
    std::list<PendingWrite> ended;
    ended.splice(ended.end(), writes, entry);
    const int error = ErrnoFromTransferStatus(transfer->status);
    const auto transferred = static_cast<uint32_t>(transfer->actual_length);
    libusb_free_transfer(transfer);
    ended.front().done(error, transferred);
    owner->writesEnded_.notify_all();
}

}  // namespace kestrix
