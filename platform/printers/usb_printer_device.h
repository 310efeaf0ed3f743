#pragma once

#include <string>

namespace platform {

// A USB device with a printer-class interface, as the bus shows it.
struct UsbPrinterDevice {
    std::string locator;      // "BBB:DDD", bus number and device address
    int interfaceNumber = 0;  // the first printer-class interface
    std::string make;
    std::string model;
    std::string serial;
};

}  // namespace platform
