#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace kestrix {

// Key names of one registry key, in enumeration order.
std::vector<std::string> SubkeyNames(const platform::RegistryKey& key);

// A string value as a 256-byte buffer holds it: a missing value, or one that does not fit with
// its terminating NUL, cannot be read.
bool ReadRegistryValue(const platform::RegistryKey& key, std::string_view name, std::string& value);

// Case-sensitive substring test.
bool Contains(std::string_view text, std::string_view part);

// The name of the first instance key below usbPrint (device keys, then their instance keys, in
// enumeration order) whose name contains port and whose "DeviceDesc" equals driver, letter case
// ignored. A key that cannot be opened ends the search with false.
bool FindPrinterInstanceName(const platform::RegistryKey& usbPrint, std::string_view driver,
                             std::string_view port, std::string& instanceName);

// The "SymbolicLink" below the first subkey of the interface class classGuid whose name contains
// every one of parts ("SYSTEM\CurrentControlSet\Control\DeviceClasses").
bool FindInterfaceLink(const platform::RegistryKey& localMachine, std::string_view classGuid,
                       const std::vector<std::string>& parts, std::string& path);

}  // namespace kestrix
