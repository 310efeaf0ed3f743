/*
 * Builds and reads a registry tree in memory. Tests grow it with Key and Value, and
 * MemoryRegistryKey then shows it through the platform's RegistryKey interface. Paths are followed
 * one name at a time, ignoring letter case. The keys only refer to the nodes, so the tree must
 * outlive them.
 */
#include "memory_registry.h"

#include "platform/printers/text_compare.h"

namespace kestrix::testing {

namespace {

// A\B\C gives A and B\C. A path without a backslash, or with its only one at the end, leaves the
// rest empty, which ends the recursion in Key and Find.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
    const std::size_t slash = path.find('\\');
    if (slash == std::string_view::npos) {
        return {path, {}};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

RegistryNode& RegistryNode::Key(std::string_view path) {
    if (path.empty()) {
        return *this;
    }
    const auto [first, rest] = SplitFirst(path);
    for (const std::unique_ptr<RegistryNode>& subkey : subkeys) {
        if (platform::EqualsNoCase(subkey->name, first)) {
            return subkey->Key(rest);
        }
    }
    subkeys.push_back(std::make_unique<RegistryNode>());
    subkeys.back()->name = first;
    return subkeys.back()->Key(rest);
}

RegistryNode& RegistryNode::Value(std::string_view valueName, std::string_view text) {
    // Appends without looking for the name, and ReadString returns the first match, so a second
    // value of the same name stays hidden.
    values.emplace_back(valueName, text);
    return *this;
}

const RegistryNode* RegistryNode::Find(std::string_view path) const {
    if (path.empty()) {
        return this;
    }
    const auto [first, rest] = SplitFirst(path);
    for (const std::unique_ptr<RegistryNode>& subkey : subkeys) {
        if (platform::EqualsNoCase(subkey->name, first)) {
            return subkey->Find(rest);
        }
    }
    return nullptr;
}

std::unique_ptr<platform::RegistryKey> MemoryRegistryKey::Open(std::string_view path) const {
    const RegistryNode* node = node_.Find(path);
    // A missing key and one marked not openable look the same to the caller. The mark counts only
    // on the last key of the path.
    if (!node || !node->openable) {
        return nullptr;
    }
    return std::make_unique<MemoryRegistryKey>(*node);
}

std::optional<std::string> MemoryRegistryKey::SubkeyName(std::size_t index) const {
    if (index >= node_.subkeys.size()) {
        return std::nullopt;
    }
    return node_.subkeys[index]->name;
}

std::optional<std::string> MemoryRegistryKey::ReadString(std::string_view valueName) const {
    for (const auto& [name, text] : node_.values) {
        if (platform::EqualsNoCase(name, valueName)) {
            return text;
        }
    }
    return std::nullopt;
}

}  // namespace kestrix::testing
