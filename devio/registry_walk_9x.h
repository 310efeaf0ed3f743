#pragma once

#include <string>
#include <string_view>

#include "platform/registry.h"

namespace kestrix::win9x {

// The walk of Windows 9x, all keys directly below the local machine's root. Each step returns
// true when it found its results.
bool FindUsbPrintInstance(const platform::RegistryKey& localMachine, std::string_view driver,
                          std::string_view port, std::string& vendorProduct, std::string& rest);
bool FindUsbDeviceKey(const platform::RegistryKey& localMachine, std::string_view vendorProduct,
                      std::string_view rest, std::string& firstPart, std::string& secondPart);
bool FindInterfaceLink(const platform::RegistryKey& localMachine, std::string_view firstPart,
                       std::string_view secondPart, std::string& path);

// The three steps in order; the device-interface path of the printer's USB device.
bool FindDevicePath(const platform::RegistryKey& localMachine, std::string_view driver,
                    std::string_view port, std::string& path);

}  // namespace kestrix::win9x
