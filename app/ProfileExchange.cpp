#include "app/ProfileExchange.h"

#include <algorithm>

#include "app/CLocaleText.h"

ProfileExchange::ProfileExchange(platform::IniFile& document, bool save)
    : m_document(document), m_save(save) {}

void ProfileExchange::Section(std::string name) {
    m_section = std::move(name);
}

std::string ProfileExchange::Read(const char* key, const char* defaultValue) const {
    return m_document.GetString(m_section, key, defaultValue);
}

void ProfileExchange::Write(const char* key, const std::string& text) {
    m_ok = m_document.SetString(m_section, key, text) && m_ok;
}

void ProfileExchange::Int(const char* key, int& value, int defaultValue) {
    if (m_save) {
        Write(key, ctext::Format("%d", value));
    } else {
        value = m_document.GetInt(m_section, key, defaultValue);
    }
}

void ProfileExchange::UInt(const char* key, uint32_t& value, int defaultValue) {
    int bits = static_cast<int>(value);
    Int(key, bits, defaultValue);
    value = static_cast<uint32_t>(bits);
}

void ProfileExchange::Count(const char* key, int& value, int defaultValue, int max) {
    if (m_save) {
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

void ProfileExchange::Double(const char* key, double& value, int decimals,
                             const char* defaultValue) {
    if (m_save) {
        Write(key, ctext::Format("%.*f", decimals, value));
    } else {
        value = ctext::ToDouble(Read(key, defaultValue));
    }
}

void ProfileExchange::Triple3(const char* key, Triple& value, int decimals,
                              const char* defaultValue) {
    if (m_save) {
        Write(key, ctext::Format("%.*f,%.*f,%.*f", decimals, value[0], decimals, value[1], decimals,
                                 value[2]));
    } else {
        ctext::Scan(Read(key, defaultValue), "%lf,%lf,%lf", &value[0], &value[1], &value[2]);
    }
}

void ProfileExchange::Pair(const char* key, IntPair& value, const char* readPattern,
                           const char* defaultValue) {
    if (m_save) {
        Write(key, ctext::Format("%d,%d", value.x, value.y));
    } else {
        ctext::Scan(Read(key, defaultValue), readPattern, &value.x, &value.y);
    }
}
