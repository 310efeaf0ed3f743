#pragma once

#include <vector>

#include "platform/printers/usb_printer_device.h"

struct libusb_context;

namespace platform {

// Every attached USB device with a printer-class interface that this user may open. Make and
// model come from the interface's IEEE 1284 device id, or from the device's string descriptors
// when the id cannot be read (another driver holds the interface).
std::vector<UsbPrinterDevice> ScanUsbPrinters(libusb_context* context);

}  // namespace platform
