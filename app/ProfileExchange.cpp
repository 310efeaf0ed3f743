#include "app/ProfileExchange.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include "machine/ProcessLogWriter.h"
#include "platform/CLocaleText.h"

namespace {

bool InRange(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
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

void ProfileExchange::NoteDefaultUsed(const char* key, const std::string& text) const {
    ProcessLogWriter::Get().WriteLog(QString::fromStdString(ctext::Format(
        "\tProfile [%s] %s=%s out of range, default used", m_section.c_str(), key, text.c_str())));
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

void ProfileExchange::IntWithin(const char* key, int& value, int defaultValue, int low, int high) {
    Int(key, value, defaultValue);
    if (!m_save && (value < low || value > high)) {
        NoteDefaultUsed(key, ctext::Format("%d", value));
        value = defaultValue;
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

void ProfileExchange::Double(const char* key, double& value, int decimals, const char* defaultValue,
                             double low, double high) {
    if (m_save) {
        Write(key, ctext::Format("%.*f", decimals, value));
        return;
    }
    const std::string text = Read(key, defaultValue);
    value = ctext::ToDouble(text);
    if (!InRange(value, low, high)) {
        NoteDefaultUsed(key, text);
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
    const int read = std::max(ctext::Scan(text, "%lf,%lf,%lf", &value[0], &value[1], &value[2]), 0);
    const auto reached = value.begin() + std::min<std::size_t>(read, value.size());
    const auto kept = [low, high](double v) { return InRange(v, low, high); };
    if (std::all_of(value.begin(), reached, kept)) {
        return;
    }
    NoteDefaultUsed(key, text);
    Triple defaults{};
    ctext::Scan(defaultValue, "%lf,%lf,%lf", &defaults[0], &defaults[1], &defaults[2]);
    for (auto v = value.begin(); v != reached; ++v) {
        if (!kept(*v)) {
            *v = defaults[static_cast<std::size_t>(v - value.begin())];
        }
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
