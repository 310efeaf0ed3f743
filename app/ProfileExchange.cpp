/*
 * Moves the fields of a record to or from an INI document, one key per call, in the direction
 * fixed by m_save. Section sets the section that the calls after it use, so it has to precede the
 * keys it covers. When saving, values are formatted and passed to Write, which gathers refusals in
 * m_ok; when reading, text is converted, checked and, if refused, replaced by the default with a
 * note. The document is held by reference and must outlive the exchange.
 */
#include "app/ProfileExchange.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/CLocaleText.h"

namespace {

// The finite test and the bounds work together: under the default bounds of plus and minus
// 1.0e300, a finite value such as 1e301 is still refused.
bool InRange(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// The ints of "%d,%d" as sscanf reads them: blanks before each number skipped, fields after the
// first mismatch left as they are, how many were read in the result; -1 for a number outside
// the int range.
int ScanIntPair(const std::string& text, IntPair& into) {
    using Limits = std::numeric_limits<int>;
    int* const fields[] = {&into.x, &into.y};
    std::size_t at = 0;
    int read = 0;
    for (int* field : fields) {
        // Only the second number needs a comma, and it must follow the first directly: "12, 7"
        // reads both, while "12 ,7" stops after 12 and leaves y alone.
        if (read > 0) {
            if (at >= text.size() || text[at] != ',') {
                break;
            }
            ++at;
        }
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        std::size_t end = at < text.size() && (text[at] == '-' || text[at] == '+') ? at + 1 : at;
        const std::size_t digits = end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        // No digit was found, perhaps after a lone sign, which counts as a mismatch and not as a
        // number out of range.
        if (end == digits) {
            break;
        }
        const auto value = platform::ParseWholeNumber(std::string_view(text).substr(at, end - at),
                                                      Limits::min(), Limits::max());
        if (!value) {
            return -1;
        }
        *field = static_cast<int>(*value);
        at = end;
        ++read;
    }
    return read;
}

}  // namespace

ProfileExchange::ProfileExchange(platform::IniFile& document, bool save)
    : m_document(document), m_save(save) {}

void ProfileExchange::Section(std::string name) {
    m_section = std::move(name);
}

std::string ProfileExchange::Read(const char* key, const char* defaultValue) const {
    return m_document.GetString(m_section, key, defaultValue);
}

void ProfileExchange::Write(const char* key, const std::string& text) {
    // SetString stands before m_ok so that it still runs after an earlier refusal; the other way
    // round, one refused value would keep all later keys from being written.
    m_ok = m_document.SetString(m_section, key, text) && m_ok;
}

void ProfileExchange::Int(const char* key, int& value, int defaultValue) {
    if (m_save) {
        Write(key, ctext::Format("%d", value));
    } else {
        using Limits = std::numeric_limits<int>;
        value = static_cast<int>(ReadWholeNumber(m_document, m_section, key, defaultValue,
                                                 Limits::min(), Limits::max()));
    }
}

void ProfileExchange::IntWithin(const char* key, int& value, int defaultValue, int low, int high) {
    Int(key, value, defaultValue);
    // The bounds apply on reading only; a save writes the value as it is. Text that is no whole
    // number has already become the default inside Int.
    if (!m_save && (value < low || value > high)) {
        NoteDefaultUsed(m_section, key, ctext::Format("%d", value));
        value = defaultValue;
    }
}

// Written "%u", so that every value of the type reads back.
void ProfileExchange::UInt(const char* key, uint32_t& value, int defaultValue) {
    if (m_save) {
        Write(key, ctext::Format("%u", value));
    } else {
        // The default is not held to the range, so a negative one would wrap in the cast: -1 would
        // become 4294967295.
        value = static_cast<uint32_t>(ReadWholeNumber(m_document, m_section, key, defaultValue, 0,
                                                      std::numeric_limits<uint32_t>::max()));
    }
}

void ProfileExchange::Count(const char* key, int& value, int defaultValue, int max) {
    if (m_save) {
        // Clamping before the write keeps the file within bounds and changes the caller's record
        // too: with max 8, a count of 12 is stored and left as 8. The clamp after Int covers
        // values read, the default included.
        value = std::clamp(value, 0, max);
    }
    Int(key, value, defaultValue);
    value = std::clamp(value, 0, max);
}

void ProfileExchange::Text(const char* key, std::string& value, const char* defaultValue) {
    if (m_save) {
        Write(key, value);
    } else {
        value = Read(key, defaultValue);
    }
}

void ProfileExchange::Double(const char* key, double& value, int decimals, const char* defaultValue,
                             double low, double high) {
    if (m_save) {
        Write(key, ctext::Format("%.*f", decimals, value));
        return;
    }
    const std::string text = Read(key, defaultValue);
    value = ctext::ToDouble(text);
    if (!InRange(value, low, high)) {
        NoteDefaultUsed(m_section, key, text);
        // The default is text and takes the same conversion as a stored value, but is not checked
        // against low and high.
        value = ctext::ToDouble(defaultValue);
    }
}

void ProfileExchange::Triple3(const char* key, Triple& value, int decimals,
                              const char* defaultValue, double low, double high) {
    if (m_save) {
        Write(key, ctext::Format("%.*f,%.*f,%.*f", decimals, value[0], decimals, value[1], decimals,
                                 value[2]));
        return;
    }
    // Only the components the text reached are checked: the others keep what they held.
    const std::string text = Read(key, defaultValue);
    // A negative scan result is raised to 0, so that nothing counts as reached and no component is
    // judged.
    const int read = std::max(ctext::Scan(text, "%lf,%lf,%lf", &value[0], &value[1], &value[2]), 0);
    const auto reached = value.begin() + std::min<std::size_t>(read, value.size());
    const auto kept = [low, high](double v) { return InRange(v, low, high); };
    if (std::all_of(value.begin(), reached, kept)) {
        return;
    }
    NoteDefaultUsed(m_section, key, text);
    Triple defaults{};
    ctext::Scan(defaultValue, "%lf,%lf,%lf", &defaults[0], &defaults[1], &defaults[2]);
    // Only components that failed are replaced. With bounds 0 to 100 and default "1,2,3", the text
    // "10,500,30" gives 10, 2, 30.
    for (auto v = value.begin(); v != reached; ++v) {
        if (!kept(*v)) {
            *v = defaults[static_cast<std::size_t>(v - value.begin())];
        }
    }
}

void ProfileExchange::Pair(const char* key, IntPair& value, const char* defaultValue) {
    if (m_save) {
        Write(key, ctext::Format("%d,%d", value.x, value.y));
        return;
    }
    const std::string text = Read(key, defaultValue);
    // Scanning into a copy keeps a half-read pair out of the record: "5,99999999999" sets x to 5
    // before y fails, so the copy is reset before the default is scanned.
    IntPair read = value;
    if (ScanIntPair(text, read) < 0) {
        NoteDefaultUsed(m_section, key, text);
        read = value;
        ScanIntPair(defaultValue, read);
    }
    value = read;
}
