#include "app/ProfileStore.h"

#include "platform/CLocaleText.h"
#include "platform/Folders.h"

namespace {

constexpr const char* kCompanyFolder = "Trelmar Corporation";
constexpr const char* kAppProfileFile = "Corvane.ini";

std::string ResolvePath(const ProfileLocation& location) {
    return location ? *location : AppProfilePath();
}

}  // namespace

std::string NumberedName(const char* name, int n) {
    return ctext::Format("%s%d", name, n);
}

std::string AppProfilePath() {
    return platform::JoinPath(platform::JoinPath(platform::ConfigHome(), kCompanyFolder),
                              kAppProfileFile);
}

bool LoadProfile(const ProfileLocation& location, platform::IniFile& document) {
    return document.Load(ResolvePath(location));
}

bool SaveProfile(const ProfileLocation& location, const platform::IniFile& document) {
    // The application profile's folder, and the configuration folder above it, may not be there
    // yet on a fresh account.
    if (!location && !platform::CreateFolder(platform::ParentFolder(AppProfilePath()))) {
        return false;
    }
    return document.Save(ResolvePath(location));
}

CProfileStore::CProfileStore(std::string section, bool useFile, std::string path)
    : m_section(std::move(section)),
      m_location(useFile ? ProfileLocation(std::move(path)) : std::nullopt) {}

CProfileStore::CProfileStore(std::string section, platform::IniFile& document)
    : m_section(std::move(section)), m_source(&document), m_target(&document) {}

CProfileStore::CProfileStore(std::string section, const platform::IniFile& document)
    : m_section(std::move(section)), m_source(&document) {}

int CProfileStore::ReadInt(std::string_view key, int defaultValue) const {
    if (m_source != nullptr) {
        return m_source->GetInt(m_section, key, defaultValue);
    }
    platform::IniFile file;
    LoadProfile(m_location, file);
    return file.GetInt(m_section, key, defaultValue);
}

bool CProfileStore::WriteInt(std::string_view key, int value) {
    return WriteString(key, ctext::Format("%d", value));
}

std::string CProfileStore::ReadString(std::string_view key, std::string_view defaultValue) const {
    if (m_source != nullptr) {
        return m_source->GetString(m_section, key, defaultValue);
    }
    platform::IniFile file;
    LoadProfile(m_location, file);
    return file.GetString(m_section, key, defaultValue);
}

bool CProfileStore::WriteString(std::string_view key, std::string_view text) {
    if (m_source != nullptr) {
        return m_target != nullptr && m_target->SetString(m_section, key, text);
    }
    platform::IniFile file;
    return LoadProfile(m_location, file) && file.SetString(m_section, key, text) &&
           SaveProfile(m_location, file);
}
