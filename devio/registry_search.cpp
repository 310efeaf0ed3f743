/*
 * Searches the registry for a printer's instance name and for the symbolic link of a device
 * interface. Both searches list subkeys by name, open the candidates and compare text, taking the
 * first match in enumeration order. A key that was listed but cannot be opened ends the search as
 * a failure, while a value that cannot be read only skips its entry. Output strings are written
 * only on success.
 */
#include "devio/registry_search.h"

#include <algorithm>
#include <memory>

#include "platform/printers/text_compare.h"

namespace kestrix {

namespace {

constexpr std::size_t kValueBufferSize = 256;
constexpr std::string_view kDeviceClassesKey = "SYSTEM\\CurrentControlSet\\Control\\DeviceClasses";

// kExhausted lets the caller go on to another class key; kFailed stops the whole search.
enum class Search { kFound, kExhausted, kFailed };

Search FindLinkInClass(const platform::RegistryKey& classKey, const std::vector<std::string>& parts,
                       std::string& path) {
    for (const std::string& name : SubkeyNames(classKey)) {
        // Every part must occur in the name, in any order and with matching case. An empty list of
        // parts matches the first name.
        const bool matches = std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
            return Contains(name, part);
        });
        if (!matches) {
            continue;
        }
        const std::unique_ptr<platform::RegistryKey> interfaceKey = classKey.Open(name);
        if (!interfaceKey) {
            return Search::kFailed;
        }
        const std::unique_ptr<platform::RegistryKey> linkKey = interfaceKey->Open("#");
        if (!linkKey) {
            return Search::kFailed;
        }
        // The link is read from the subkey "#" of the interface key. Without a usable value the
        // next matching name is tried.
        if (ReadRegistryValue(*linkKey, "SymbolicLink", path)) {
            return Search::kFound;
        }
    }
    return Search::kExhausted;
}

}  // namespace

std::vector<std::string> SubkeyNames(const platform::RegistryKey& key) {
    std::vector<std::string> names;
    // The first index without a name ends the list, so a key without subkeys gives an empty one.
    for (std::size_t index = 0;; ++index) {
        std::optional<std::string> name = key.SubkeyName(index);
        if (!name) {
            return names;
        }
        names.push_back(std::move(*name));
    }
}

bool ReadRegistryValue(const platform::RegistryKey& key, std::string_view name,
                       std::string& value) {
    std::optional<std::string> text = key.ReadString(name);
    // The size counts a terminating null: 255 characters fit, 256 are refused.
    if (!text || text->size() + 1 > kValueBufferSize) {
        return false;
    }
    value = std::move(*text);
    return true;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool FindPrinterInstanceName(const platform::RegistryKey& usbPrint, std::string_view driver,
                             std::string_view port, std::string& instanceName) {
    for (const std::string& deviceName : SubkeyNames(usbPrint)) {
        const std::unique_ptr<platform::RegistryKey> device = usbPrint.Open(deviceName);
        if (!device) {
            return false;
        }
        for (const std::string& name : SubkeyNames(*device)) {
            const std::unique_ptr<platform::RegistryKey> instance = device->Open(name);
            if (!instance) {
                return false;
            }
            std::string description;
            if (!ReadRegistryValue(*instance, "DeviceDesc", description)) {
                continue;
            }
            // The port only has to occur within the instance name, but with the same case; the
            // description must equal the driver name as a whole, ignoring case. An empty port
            // would match any name.
            if (Contains(name, port) && platform::EqualsNoCase(description, driver)) {
                instanceName = name;
                return true;
            }
        }
    }
    return false;
}

bool FindInterfaceLink(const platform::RegistryKey& localMachine, std::string_view classGuid,
                       const std::vector<std::string>& parts, std::string& path) {
    const std::unique_ptr<platform::RegistryKey> classes = localMachine.Open(kDeviceClassesKey);
    if (!classes) {
        return false;
    }
    // The class key is found by comparing listed names, so the GUID's letter case does not matter,
    // and is then opened under the name as listed.
    for (const std::string& name : SubkeyNames(*classes)) {
        if (!platform::EqualsNoCase(name, classGuid)) {
            continue;
        }
        const std::unique_ptr<platform::RegistryKey> classKey = classes->Open(name);
        if (!classKey) {
            return false;
        }
        const Search search = FindLinkInClass(*classKey, parts, path);
        if (search != Search::kExhausted) {
            return search == Search::kFound;
        }
    }
    return false;
}

}  // namespace kestrix
