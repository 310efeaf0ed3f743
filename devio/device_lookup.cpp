/*
 * Finds the device behind a printer in steps: the printer's name gives its driver and port, and
 * these lead to a location through either the registry or the list of USB devices. A failed step
 * is reported by false or an empty optional.
 */
#include "devio/device_lookup.h"

#include "devio/registry_walk_9x.h"
#include "devio/registry_walk_nt.h"
#include "platform/printers/usb_printer_uri.h"

namespace kestrix {

// driver and port are written only on success; they are copied because the entry found lives in
// the local list.
bool GetPrinterDriverPort(platform::PrinterList& printers, std::string_view printerName,
                          std::string& driver, std::string& port) {
    std::vector<platform::PrinterInfo> list;
    if (!printers.Enumerate(list)) {
        return false;
    }
    const platform::PrinterInfo* printer = platform::FindPrinter(list, printerName);
    if (!printer) {
        return false;
    }
    driver = printer->driverName;
    port = printer->portName;
    return true;
}

// Any platform id other than the 9x one takes the NT walk. Only the path is filled in; the other
// fields keep their defaults.
std::optional<DeviceLocation> FindRegistryDevice(const RegistryBackend& registry,
                                                 std::string_view driver, std::string_view port) {
    DeviceLocation location;
    const bool found =
        registry.platformId == kPlatformWindows9x
            ? win9x::FindDevicePath(*registry.localMachine, driver, port, location.path)
            : nt::FindDevicePath(*registry.localMachine, driver, port, location.path);
    if (!found) {
        return std::nullopt;
    }
    return location;
}

std::optional<DeviceLocation> FindUsbDevice(
    std::string_view port, const std::vector<platform::UsbPrinterDevice>& devices) {
    const std::optional<platform::UsbPrinterUri> uri = platform::ParseUsbPrinterUri(port);
    if (!uri) {
        return std::nullopt;
    }
    const platform::UsbPrinterDevice* device = platform::FindUsbPrinter(*uri, devices);
    if (!device) {
        return std::nullopt;
    }
    // An interface number in the URI wins over the device's own: 1 in the URI and 0 in the list
    // gives 1.
    return DeviceLocation{device->locator, uri->interfaceNumber.value_or(device->interfaceNumber)};
}

}  // namespace kestrix
