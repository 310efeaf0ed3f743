#pragma once

#include <memory>

#include "devio/usb_print_device.h"

namespace kestrix {

// The library's application object: made on the first call into the library, it owns the one
// device of the process and closes it when the library is unloaded.
class CDeviceIoApp {
public:
    static CDeviceIoApp& Instance();

    CUsbPrintDevice& Device() { return *device_; }
    // Puts device in the place of the current one, which is handed back (tests run the exports
    // on devices with fake backends this way).
    std::unique_ptr<CUsbPrintDevice> ReplaceDevice(std::unique_ptr<CUsbPrintDevice> device);

private:
    CDeviceIoApp();

    std::unique_ptr<CUsbPrintDevice> device_;
};

}  // namespace kestrix
