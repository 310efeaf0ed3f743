#pragma once

#include <libusb.h>

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "devio/usb_transport.h"

namespace kestrix {

struct PrinterEndpoints {
    int interfaceNumber;
    uint8_t bulkOut;
    uint8_t bulkIn;  // 0: none
};

// An open device with its printer interface claimed (the kernel's usblp driver detached while
// it is held), and the event thread that completes its asynchronous bulk writes.
class LibusbConnection final : public UsbConnection {
public:
    LibusbConnection(libusb_context* context, libusb_device_handle* handle,
                     const PrinterEndpoints& endpoints);
    ~LibusbConnection() override;
    LibusbConnection(const LibusbConnection&) = delete;
    LibusbConnection& operator=(const LibusbConnection&) = delete;

    int InterfaceNumber() const override { return endpoints_.interfaceNumber; }
    int ControlIn(const SetupPacket& setup, uint8_t* data, uint32_t* transferred) override;
    int ControlOut(const SetupPacket& setup, const uint8_t* data) override;
    int BulkRead(uint8_t* data, uint32_t length, uint32_t* transferred) override;
    int SubmitBulkWrite(std::vector<uint8_t> data, unsigned timeoutMs, WriteDone done) override;

private:
    struct PendingWrite {
        LibusbConnection* owner;
        libusb_transfer* transfer;
        std::vector<uint8_t> data;
        WriteDone done;
    };

    static void LIBUSB_CALL OnWriteEnded(libusb_transfer* transfer);
    void HandleEvents();
    // Cancels every write under way and waits a bounded time for their ends; hands back the
    // writes that did not end.
    std::list<PendingWrite> CancelWrites();

    libusb_context* context_;
    libusb_device_handle* handle_;
    PrinterEndpoints endpoints_;
    std::mutex mutex_;
    std::condition_variable writesEnded_;
    std::list<PendingWrite> writes_;
    std::atomic<bool> running_{true};
    std::thread events_;
};

}  // namespace kestrix
