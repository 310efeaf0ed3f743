/*
 * Walks the registry from a printer's driver and port to the device-interface path of its USB
 * device. The matching USBPRINT instance name loses its port suffix, and the prefix that remains
 * is compared with the "ParentIdPrefix" of the instance keys below Enum\USB. The names of the
 * device key and instance key that match, with the class GUID cut from "SymbolicName", then select
 * the interface link. Each step works on the output strings of the one before, so their order is
 * fixed.
 */
#include "devio/registry_walk_nt.h"

#include <memory>

#include "devio/registry_search.h"
#include "platform/printers/text_compare.h"

namespace kestrix::nt {

namespace {

constexpr std::string_view kUsbPrintKey = "SYSTEM\\CurrentControlSet\\Enum\\USBPRINT";
constexpr std::string_view kUsbKey = "SYSTEM\\CurrentControlSet\\Enum\\USB";

// The instance name must be the prefix, "&" and the port name. Any other form, an empty port
// name or an empty prefix would cut out a prefix that names no device or, empty, equals the
// missing "ParentIdPrefix" of every other device.
bool CutPortName(std::string_view name, std::string_view port, std::string& prefix) {
    // The length test comes first because it keeps the index of the "&" in range. For
    // "7&1a2b&USB001" and port "USB001" that index is 13 - 6 - 1 = 6, and the prefix becomes
    // "7&1a2b".
    if (port.empty() || name.size() < port.size() + 2 || !name.ends_with(port) ||
        name[name.size() - port.size() - 1] != '&') {
        return false;
    }
    prefix = name.substr(0, name.size() - port.size() - 1);
    return true;
}

}  // namespace

bool FindUsbPrintInstance(const platform::RegistryKey& localMachine, std::string_view driver,
                          std::string_view port, std::string& prefix) {
    const std::unique_ptr<platform::RegistryKey> usbPrint = localMachine.Open(kUsbPrintKey);
    std::string name;
    // The search accepts the port anywhere in the name, while the cut wants it at the end. Only
    // the first instance found is tried.
    return usbPrint && FindPrinterInstanceName(*usbPrint, driver, port, name) &&
           CutPortName(name, port, prefix);
}

bool FindUsbDeviceKey(const platform::RegistryKey& localMachine, std::string_view prefix,
                      std::string& deviceKey, std::string& instanceKey, std::string& guid) {
    const std::unique_ptr<platform::RegistryKey> usb = localMachine.Open(kUsbKey);
    if (!usb) {
        return false;
    }
    for (const std::string& deviceName : SubkeyNames(*usb)) {
        const std::unique_ptr<platform::RegistryKey> device = usb->Open(deviceName);
        if (!device) {
            return false;
        }
        for (const std::string& instanceName : SubkeyNames(*device)) {
            const std::unique_ptr<platform::RegistryKey> instance = device->Open(instanceName);
            if (!instance) {
                return false;
            }
            std::string parentIdPrefix;
            // The result is not needed: the string is new in each pass, so an instance without the
            // value compares as empty and cannot equal the non-empty prefix from CutPortName.
            ReadRegistryValue(*instance, "ParentIdPrefix", parentIdPrefix);
            if (!platform::EqualsNoCase(parentIdPrefix, prefix)) {
                continue;
            }
            // Opened only after the prefix has matched, since a failure here ends the search;
            // other devices may lack this key without harm.
            const std::unique_ptr<platform::RegistryKey> parameters =
                instance->Open("Device Parameters");
            if (!parameters) {
                return false;
            }
            std::string symbolicName;
            if (!ReadRegistryValue(*parameters, "SymbolicName", symbolicName)) {
                continue;
            }
            // Without a class GUID in braces there is nothing to look the interface up by.
            const std::size_t brace = symbolicName.find('{');
            if (brace == std::string::npos) {
                return false;
            }
            // The outputs are set together and only here, so a search that returns false leaves
            // them as they were.
            deviceKey = deviceName;
            instanceKey = instanceName;
            guid = symbolicName.substr(brace);
            return true;
        }
    }
    return false;
}

bool FindInterfaceLink(const platform::RegistryKey& localMachine, std::string_view deviceKey,
                       std::string_view instanceKey, std::string_view guid, std::string& path) {
    // The "#" on both sides make the instance key match as a whole: "#5#" is not found in "#15#".
    const std::vector<std::string> parts = {
        std::string(deviceKey), "#" + std::string(instanceKey) + "#", std::string(guid)};
    return kestrix::FindInterfaceLink(localMachine, guid, parts, path);
}

bool FindDevicePath(const platform::RegistryKey& localMachine, std::string_view driver,
                    std::string_view port, std::string& path) {
    std::string prefix;
    std::string deviceKey;
    std::string instanceKey;
    std::string guid;
    return FindUsbPrintInstance(localMachine, driver, port, prefix) &&
           FindUsbDeviceKey(localMachine, prefix, deviceKey, instanceKey, guid) &&
           FindInterfaceLink(localMachine, deviceKey, instanceKey, guid, path);
}

}  // namespace kestrix::nt
