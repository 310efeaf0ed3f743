#pragma once

#include "devio/usb_transport.h"

struct libusb_context;

namespace kestrix {

// The USB transport on libusb. Its context is made on first use, so loading the library touches
// no device.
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
    libusb_context* Context();

    libusb_context* context_ = nullptr;
};

}  // namespace kestrix
