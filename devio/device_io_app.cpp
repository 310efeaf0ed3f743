/*
 * Builds the process's one device over the system printer list and libusb on first use, and lets
 * it be swapped.
 */
#include "devio/device_io_app.h"

#include <utility>

#include "devio/libusb_transport.h"
#include "platform/printers/system_printer_list.h"

namespace kestrix {

CDeviceIoApp::CDeviceIoApp()
    : device_(std::make_unique<CUsbPrintDevice>(std::make_unique<platform::SystemPrinterList>(),
                                                std::make_unique<LibusbTransport>())) {}

CDeviceIoApp& CDeviceIoApp::Instance() {
    static CDeviceIoApp app;
    return app;
}

// The new device must not be null, since Device() dereferences it; references taken earlier still
// point to the old one.
std::unique_ptr<CUsbPrintDevice> CDeviceIoApp::ReplaceDevice(
    std::unique_ptr<CUsbPrintDevice> device) {
    return std::exchange(device_, std::move(device));
}

}  // namespace kestrix
