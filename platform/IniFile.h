#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One INI text with the semantics of the Windows profile functions that settings files written by
// the original program rely on: section and key names compared without case, values trimmed, a
// value wholly in matching quotes loses them, the first of two equal sections or keys wins, lines
// the store does not understand are kept as they are. Values are replaced in place and new keys go
// to the end of their section. The text is written with CR LF; LF, CR LF and CR are read.
class IniFile {
public:
    // Reads the file. A missing file (or an empty path) gives an empty text and true; a file that
    // exists but cannot be read gives false and leaves the object empty, so that saving it would
    // not replace what the file holds.
    bool Load(const std::string& path);
    void Parse(std::string_view text);

    // Writes the whole text to a temporary file in the same folder and renames it over the path,
    // so a crash never leaves a half-written file. False when the path is empty, the folder does
    // not exist or any step fails; the old file is then left as it was.
    bool Save(const std::string& path) const;
    std::string Serialize() const;

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    // Refuses (false, nothing changed) a value or name holding CR, LF or NUL, which would inject
    // lines into the file, and an empty key or one holding "=".
    bool SetString(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Line {
        std::string text;
        enum class Kind { Other, Section, Entry } kind = Kind::Other;
        std::string name;  // section or key name, trimmed
    };

    static Line Classify(std::string text);
    // Index of the first section header with this name, or lines.size().
    size_t FindSection(std::string_view section) const;
    // Index one past the section's last line (the next header or the end).
    size_t SectionEnd(size_t header) const;

    std::vector<Line> m_lines;
    bool m_bom = false;
};

// The whole number the text holds: an optional sign and decimal digits, blanks and tabs around
// them; nothing when the text holds anything else (a suffix, a fraction, no digit) or the number
// lies outside [low, high].
std::optional<long long> ParseWholeNumber(std::string_view text, long long low, long long high);

}  // namespace platform
