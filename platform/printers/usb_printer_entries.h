#pragma once

#include <vector>

#include "platform/printers/printer_info.h"
#include "platform/printers/usb_printer_device.h"

namespace platform {

// Appends the devices that no printer of the list reaches through its usb:// port as printers
// of their own: named "MAKE MODEL" from the device id (a serial number or a count in
// parentheses added when that name is taken), the make and model as driver, the device's URI
// as port.
void AppendQueuelessUsbPrinters(std::vector<PrinterInfo>& printers,
                                const std::vector<UsbPrinterDevice>& devices);

}  // namespace platform
