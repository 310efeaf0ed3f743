#pragma once

#include "devio/usb_transport.h"

struct libusb_context;

namespace kestrix {

// The USB transport on libusb. Its contexts are made on first use, so loading the library
// touches no device. The printer scan has a context of its own: its synchronous transfers must
// not meet the event thread of an open connection (see libusb_connection.cpp).
class LibusbTransport final : public UsbTransport {
public:
    LibusbTransport() = default;
    ~LibusbTransport() override;
    LibusbTransport(const LibusbTransport&) = delete;
    LibusbTransport& operator=(const LibusbTransport&) = delete;

    std::vector<platform::UsbPrinterDevice> ListPrinters() override;
    // location.path is a bus locator "BBB:DDD"; any other path names no device here.
    int Open(const DeviceLocation& location, std::unique_ptr<UsbConnection>& connection) override;

private:
    static libusb_context* MadeOnFirstUse(libusb_context*& context);

    libusb_context* context_ = nullptr;      // the connections'
    libusb_context* scanContext_ = nullptr;  // the printer scan's
};

}  // namespace kestrix
