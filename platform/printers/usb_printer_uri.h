#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printers/usb_printer_device.h"

namespace platform {

// The device URI of a USB printer: "usb://MAKE/MODEL?serial=SERIAL&interface=N", make, model and
// serial percent-encoded; the query is optional.
struct UsbPrinterUri {
    std::string make;
    std::string model;
    std::string serial;  // empty: the URI names no serial number
    std::optional<int> interfaceNumber;
};

// Empty when text is not a well-formed usb:// URI with a make and a model.
std::optional<UsbPrinterUri> ParseUsbPrinterUri(std::string_view text);

// The URI of a device without a queue, in the form the CUPS usb backend gives its devices.
std::string FormatUsbPrinterUri(const UsbPrinterDevice& device);

// A URI with a serial number names the device with that serial; one without names a device by
// make and model (letter case ignored).
bool UriNamesDevice(const UsbPrinterUri& uri, const UsbPrinterDevice& device);

// The first device the URI names, or null.
const UsbPrinterDevice* FindUsbPrinter(const UsbPrinterUri& uri,
                                       const std::vector<UsbPrinterDevice>& devices);

}  // namespace platform
