#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Read-only view of one key of a Windows-style registry. Key and value names compare without
// regard to letter case; subkeys come in the backend's enumeration order.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;

    // The key at a backslash-separated path below this one; null when it cannot be opened.
    virtual std::unique_ptr<RegistryKey> Open(std::string_view path) const = 0;
    // Name of the subkey at index in enumeration order; empty past the last one.
    virtual std::optional<std::string> SubkeyName(std::size_t index) const = 0;
    // A string value; empty when it is missing or cannot be read.
    virtual std::optional<std::string> ReadString(std::string_view name) const = 0;
};

}  // namespace platform
