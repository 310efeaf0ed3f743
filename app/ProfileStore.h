#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

// Where a record is kept: the INI file at the path, or, without a path, the application profile
// (the registry on Windows, an INI file here).
using ProfileLocation = std::optional<std::string>;

// "$XDG_CONFIG_HOME/Trelmar Corporation/Corvane.ini"; empty when no configuration folder is known.
std::string AppProfilePath();

// A numbered section or key name: name + n ("%s%d").
std::string NumberedName(const char* name, int n);

// Reads the whole file of the location; false when it exists but cannot be read.
bool LoadProfile(const ProfileLocation& location, platform::IniFile& document);
// Writes it back atomically; the application profile's folder is made when missing.
bool SaveProfile(const ProfileLocation& location, const platform::IniFile& document);

// One section of an INI file or of the application profile. Built with a path, every call reads
// the file and every write replaces it at once, as the Windows profile functions do; built on a
// loaded document, calls work on that document and its owner saves it once (on a const document
// every write is refused).
class CProfileStore {
public:
    CProfileStore(std::string section, bool useFile, std::string path);
    CProfileStore(std::string section, platform::IniFile& document);
    CProfileStore(std::string section, const platform::IniFile& document);

    int ReadInt(std::string_view key, int defaultValue) const;
    bool WriteInt(std::string_view key, int value);
    std::string ReadString(std::string_view key, std::string_view defaultValue) const;
    // False when the value is refused (it holds a line break) or the file cannot be written.
    bool WriteString(std::string_view key, std::string_view text);

private:
    std::string m_section;
    ProfileLocation m_location;
    const platform::IniFile* m_source = nullptr;
    platform::IniFile* m_target = nullptr;
};
