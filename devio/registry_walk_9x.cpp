/*
 * Finds the device-interface path of a USB printer through three registry lookups, each feeding
 * the next. The printer's driver and port pick an instance key below USBPRINT, whose name is cut
 * into a vendor/product text and a rest. These two name the device key and the instance key below
 * Enum\USB, whose "SymbolicName" is cut in turn into the two parts that select the interface link.
 * Nothing is kept between calls, and a step that fails ends the chain with false.
 */
#include "devio/registry_walk_9x.h"

#include <memory>

#include "devio/registry_search.h"
#include "platform/printers/text_compare.h"

namespace kestrix::win9x {

namespace {

constexpr std::string_view kUsbPrintKey = "Enum\\USBPRINT";
constexpr std::string_view kUsbKey = "Enum\\USB";
constexpr std::string_view kVendorMark = "VID";
constexpr std::size_t kVendorProductLength = 17;  // "VID_xxxx&PID_xxxx"
constexpr std::size_t kDosDevicesLength = 12;     // "\DosDevices\"

}  // namespace

bool FindUsbPrintInstance(const platform::RegistryKey& localMachine, std::string_view driver,
                          std::string_view port, std::string& vendorProduct, std::string& rest) {
    const std::unique_ptr<platform::RegistryKey> usbPrint = localMachine.Open(kUsbPrintKey);
    std::string name;
    if (!usbPrint || !FindPrinterInstanceName(*usbPrint, driver, port, name)) {
        return false;
    }
    // A name without "VID", or too short for the vendor/product text, a separator and a rest,
    // would yield texts that name no device.
    const std::size_t vendor = name.find(kVendorMark);
    // With "VID" at 0 a name needs 19 characters: "VID_1234&PID_5678&1" just passes and gives
    // "VID_1234&PID_5678" and "1". The check also keeps both cuts below inside the string.
    if (vendor == std::string::npos || name.size() < vendor + kVendorProductLength + 2) {
        return false;
    }
    vendorProduct = name.substr(vendor, kVendorProductLength);
    rest = name.substr(vendor + kVendorProductLength + 1);
    return true;
}

bool FindUsbDeviceKey(const platform::RegistryKey& localMachine, std::string_view vendorProduct,
                      std::string_view rest, std::string& firstPart, std::string& secondPart) {
    const std::unique_ptr<platform::RegistryKey> usb = localMachine.Open(kUsbKey);
    if (!usb) {
        return false;
    }
    for (const std::string& deviceName : SubkeyNames(*usb)) {
        if (!platform::EqualsNoCase(deviceName, vendorProduct)) {
            continue;
        }
        const std::unique_ptr<platform::RegistryKey> device = usb->Open(deviceName);
        if (!device) {
            return false;
        }
        for (const std::string& instanceName : SubkeyNames(*device)) {
            if (!platform::EqualsNoCase(instanceName, rest)) {
                continue;
            }
            const std::unique_ptr<platform::RegistryKey> instance = device->Open(instanceName);
            if (!instance) {
                return false;
            }
            std::string symbolicName;
            // An instance without a readable value is passed over, whereas a key that cannot be
            // opened or a malformed value ends the whole search.
            if (!ReadRegistryValue(*instance, "SymbolicName", symbolicName)) {
                continue;
            }
            // Without a "#" after a non-empty name the parts would match any interface.
            const std::size_t hash = symbolicName.find('#');
            if (hash == std::string::npos || hash <= kDosDevicesLength) {
                return false;
            }
            // The prefix is skipped by length and its text is not compared: "\DosDevices\AB#CD"
            // has its "#" at 14, so the parts are "AB" and "CD".
            firstPart = symbolicName.substr(kDosDevicesLength, hash - kDosDevicesLength);
            secondPart = symbolicName.substr(hash + 1);
            return true;
        }
    }
    return false;
}

bool FindInterfaceLink(const platform::RegistryKey& localMachine, std::string_view firstPart,
                       std::string_view secondPart, std::string& path) {
    // The text after the "#" serves twice: it names the class key to search in, and it must also
    // occur in the name of the subkey found there.
    const std::vector<std::string> parts = {std::string(firstPart), std::string(secondPart)};
    // The call is qualified because this namespace's function of the same name hides the shared
    // search.
    return kestrix::FindInterfaceLink(localMachine, secondPart, parts, path);
}

bool FindDevicePath(const platform::RegistryKey& localMachine, std::string_view driver,
                    std::string_view port, std::string& path) {
    std::string vendorProduct;
    std::string rest;
    std::string firstPart;
    std::string secondPart;
    return FindUsbPrintInstance(localMachine, driver, port, vendorProduct, rest) &&
           FindUsbDeviceKey(localMachine, vendorProduct, rest, firstPart, secondPart) &&
           FindInterfaceLink(localMachine, firstPart, secondPart, path);
}

}  // namespace kestrix::win9x
