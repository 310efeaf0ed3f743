/*
 * Reads and writes settings kept in INI files, whether at a given path or in the application
 * profile. A CProfileStore works in one of two ways: without m_source each call loads the file
 * afresh, and a write saves it at once; with m_source calls go to the caller's document, which
 * must outlive the store and which the caller saves. Integer reads end in ReadWholeNumber, so
 * defaults and notes follow the same rules in both.
 */
#include "app/ProfileStore.h"

#include <limits>

#include <QString>

#include "machine/ProcessLogWriter.h"
#include "platform/CLocaleText.h"
#include "platform/Folders.h"

namespace {

constexpr const char* kCompanyFolder = "Trelmar Corporation";
constexpr const char* kAppProfileFile = "Corvane.ini";

// Only an absent path selects the application profile; an empty string is still a path and is used
// as given.
std::string ResolvePath(const ProfileLocation& location) {
    return location ? *location : AppProfilePath();
}

}  // namespace

void NoteDefaultUsed(std::string_view section, std::string_view key, std::string_view text,
                     const LogLineSink& log) {
    // Views need not end in a null character, so each is printed with its length through %.*s,
    // which takes an int.
    const std::string line = ctext::Format("\tProfile [%.*s] %.*s=%.*s out of range, default used",
                                           static_cast<int>(section.size()), section.data(),
                                           static_cast<int>(key.size()), key.data(),
                                           static_cast<int>(text.size()), text.data());
    if (log) {
        log(line);
    } else {
        ProcessLogWriter::Get().WriteLog(QString::fromStdString(line));
    }
}

long long ReadWholeNumber(const platform::IniFile& file, std::string_view section,
                          std::string_view key, long long defaultValue, long long low,
                          long long high, const LogLineSink& log) {
    const std::optional<std::string> text = file.Find(section, key);
    // A missing or empty value is ordinary and gives the default without a note; only text that
    // was present and refused is noted. The default is returned without a check against low and
    // high.
    if (!text || text->empty()) {
        return defaultValue;
    }
    if (const std::optional<long long> value = platform::ParseWholeNumber(*text, low, high)) {
        return *value;
    }
    NoteDefaultUsed(section, key, *text, log);
    return defaultValue;
}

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

// When useFile is false the path is dropped and the store works on the application profile.
CProfileStore::CProfileStore(std::string section, bool useFile, std::string path)
    : m_section(std::move(section)),
      m_location(useFile ? ProfileLocation(std::move(path)) : std::nullopt) {}

CProfileStore::CProfileStore(std::string section, platform::IniFile& document)
    : m_section(std::move(section)), m_source(&document), m_target(&document) {}

// m_target stays null here, and that alone makes WriteString refuse on a read-only document.
CProfileStore::CProfileStore(std::string section, const platform::IniFile& document,
                             LogLineSink log)
    : m_section(std::move(section)), m_source(&document), m_log(std::move(log)) {}

long long CProfileStore::ReadNumber(std::string_view key, long long defaultValue, long long low,
                                    long long high) const {
    platform::IniFile file;
    if (m_source == nullptr) {
        LoadProfile(m_location, file);
    }
    return ReadWholeNumber(m_source ? *m_source : file, m_section, key, defaultValue, low, high,
                           m_log);
}

int CProfileStore::ReadInt(std::string_view key, int defaultValue) const {
    using Limits = std::numeric_limits<int>;
    // The cast loses nothing: a parsed value lies within the int limits, and the default came in
    // as an int.
    return static_cast<int>(ReadNumber(key, defaultValue, Limits::min(), Limits::max()));
}

std::uint32_t CProfileStore::ReadUInt(std::string_view key, std::uint32_t defaultValue) const {
    return static_cast<std::uint32_t>(
        ReadNumber(key, defaultValue, 0, std::numeric_limits<std::uint32_t>::max()));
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
    // Testing m_source and not m_target matters: a store on a const document has no m_location, so
    // falling through would write to the application profile instead.
    if (m_source != nullptr) {
        return m_target != nullptr && m_target->SetString(m_section, key, text);
    }
    platform::IniFile file;
    // The whole file is loaded first so that its other keys survive the replacement. The chain
    // stops at the first failure, so a file that could not be read is not overwritten with this
    // one key, and a refused value leaves it as it was.
    return LoadProfile(m_location, file) && file.SetString(m_section, key, text) &&
           SaveProfile(m_location, file);
}
