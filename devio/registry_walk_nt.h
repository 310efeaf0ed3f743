#pragma once

#include <string>
#include <string_view>

#include "platform/registry.h"

namespace kestrix::nt {

// The walk of the Windows NT family, all below "SYSTEM\CurrentControlSet". Each step returns
// true when it found its results.
bool FindUsbPrintInstance(const platform::RegistryKey& localMachine, std::string_view driver,
                          std::string_view port, std::string& prefix);
bool FindUsbDeviceKey(const platform::RegistryKey& localMachine, std::string_view prefix,
                      std::string& deviceKey, std::string& instanceKey, std::string& guid);
bool FindInterfaceLink(const platform::RegistryKey& localMachine, std::string_view deviceKey,
                       std::string_view instanceKey, std::string_view guid, std::string& path);

// The three steps in order; the device-interface path of the printer's USB device.
bool FindDevicePath(const platform::RegistryKey& localMachine, std::string_view driver,
                    std::string_view port, std::string& path);

}  // namespace kestrix::nt
