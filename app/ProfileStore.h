#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

// Receives one line for the process log; empty when the line goes to the process log itself.
using LogLineSink = std::function<void(const std::string& line)>;

// Notes that the value of a key was refused and its default used.
void NoteDefaultUsed(std::string_view section, std::string_view key, std::string_view text,
                     const LogLineSink& log = {});

// An integer of a settings, profile or tool file: the default when the key is missing or its
// value is empty, and also, noted in the log, when the value is not a whole number in
// [low, high] (a suffix, a fraction, a number the type cannot hold).
long long ReadWholeNumber(const platform::IniFile& file, std::string_view section,
                          std::string_view key, long long defaultValue, long long low,
                          long long high, const LogLineSink& log = {});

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
    // Refused integers are noted through the sink (the process log without one).
    CProfileStore(std::string section, const platform::IniFile& document, LogLineSink log = {});

    // A value that is not a whole number of the type reads as a missing key (noted in the log).
    int ReadInt(std::string_view key, int defaultValue) const;
    std::uint32_t ReadUInt(std::string_view key, std::uint32_t defaultValue) const;
    bool WriteInt(std::string_view key, int value);
    std::string ReadString(std::string_view key, std::string_view defaultValue) const;
    // False when the value is refused (it holds a line break) or the file cannot be written.
    bool WriteString(std::string_view key, std::string_view text);

private:
    long long ReadNumber(std::string_view key, long long defaultValue, long long low,
                         long long high) const;

    std::string m_section;
    ProfileLocation m_location;
    const platform::IniFile* m_source = nullptr;
    platform::IniFile* m_target = nullptr;
    LogLineSink m_log;
};
