#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devio/usb_transport.h"
#include "platform/printers/printer_list.h"
#include "platform/registry.h"

namespace kestrix {

// A registry to walk for the device path, with the platform id of the system it belongs to.
struct RegistryBackend {
    std::unique_ptr<platform::RegistryKey> localMachine;
    uint32_t platformId;
};

constexpr uint32_t kPlatformWindows9x = 1;

// The printer's driver and port names from the printer list.
bool GetPrinterDriverPort(platform::PrinterList& printers, std::string_view printerName,
                          std::string& driver, std::string& port);

// The 9x walk on platform id 1, the NT walk on any other.
std::optional<DeviceLocation> FindRegistryDevice(const RegistryBackend& registry,
                                                 std::string_view driver, std::string_view port);

// The device a usb:// port names among the attached printers: by serial number, else by make
// and model; the URI's interface, else the device's first printer interface.
std::optional<DeviceLocation> FindUsbDevice(std::string_view port,
                                            const std::vector<platform::UsbPrinterDevice>& devices);

}  // namespace kestrix
