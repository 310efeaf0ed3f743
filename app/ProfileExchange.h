#pragma once

#include <cstdint>
#include <string>

#include "app/ProfileStore.h"
#include "machine/RecordTypes.h"
#include "platform/IniFile.h"

// Reads or writes the keys of a record in one pass, so that a record lists its sections and keys
// once, in file order, and every key read is also written and no other. Doubles are written with
// the given number of decimals, read with the C runtime's text-to-double rule; triples and pairs
// are read with "%lf,%lf,%lf" and "%d,%d", leaving fields the text does not reach as they were.
// An integer that is not a whole number of its type reads as a missing key (noted in the process
// log).
class ProfileExchange {
public:
    ProfileExchange(platform::IniFile& document, bool save);

    bool Saving() const { return m_save; }
    // False once a write has been refused (a value with a line break).
    bool Ok() const { return m_ok; }

    void Section(std::string name);
    void Int(const char* key, int& value, int defaultValue);
    void UInt(const char* key, uint32_t& value, int defaultValue);
    // A count is held in 0..max whether it is read or written.
    void Count(const char* key, int& value, int defaultValue, int max);
    void Text(const char* key, std::string& value, const char* defaultValue);
    // A value that does not read as a finite number takes the default (noted in the process
    // log), as does one outside [low, high].
    void Double(const char* key, double& value, int decimals, const char* defaultValue,
                double low = -kUnbounded, double high = kUnbounded);
    void Triple3(const char* key, Triple& value, int decimals, const char* defaultValue,
                 double low = -kUnbounded, double high = kUnbounded);
    // An integer read outside [low, high] takes the default (noted in the process log).
    void IntWithin(const char* key, int& value, int defaultValue, int low, int high);
    // Read as "%d,%d" (a trailing "," of the pattern changes nothing); a number beyond the int
    // range makes the whole value the default.
    void Pair(const char* key, IntPair& value, const char* defaultValue);

    static constexpr double kUnbounded = 1.0e300;

private:
    std::string Read(const char* key, const char* defaultValue) const;
    void Write(const char* key, const std::string& text);

    platform::IniFile& m_document;
    bool m_save;
    bool m_ok = true;
    std::string m_section;
};

// Runs one exchange over the whole file of the location: reads it into a record, or writes the
// record and replaces the file once. Reading fails, changing nothing, when the file exists but
// cannot be read; writing fails when any value was refused or the file cannot be replaced.
template <class Exchange>
bool ReadProfileWith(const ProfileLocation& location, Exchange exchange) {
    platform::IniFile document;
    if (!LoadProfile(location, document)) {
        return false;
    }
    ProfileExchange ex(document, false);
    exchange(ex);
    return true;
}

template <class Exchange>
bool WriteProfileWith(const ProfileLocation& location, Exchange exchange) {
    platform::IniFile document;
    if (!LoadProfile(location, document)) {
        return false;
    }
    ProfileExchange ex(document, true);
    exchange(ex);
    return SaveProfile(location, document) && ex.Ok();
}
