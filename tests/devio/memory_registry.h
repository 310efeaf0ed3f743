#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace kestrix::testing {

// A registry tree held in memory: subkeys enumerate in the order they were added.
struct RegistryNode {
    std::string name;
    bool openable = true;
    std::vector<std::unique_ptr<RegistryNode>> subkeys;
    std::vector<std::pair<std::string, std::string>> values;

    // The key at a backslash-separated path, made where missing.
    RegistryNode& Key(std::string_view path);
    RegistryNode& Value(std::string_view valueName, std::string_view text);
    const RegistryNode* Find(std::string_view path) const;
};

class MemoryRegistryKey final : public platform::RegistryKey {
public:
    explicit MemoryRegistryKey(const RegistryNode& node) : node_(node) {}

    std::unique_ptr<platform::RegistryKey> Open(std::string_view path) const override;
    std::optional<std::string> SubkeyName(std::size_t index) const override;
    std::optional<std::string> ReadString(std::string_view valueName) const override;

private:
    const RegistryNode& node_;
};

}  // namespace kestrix::testing
