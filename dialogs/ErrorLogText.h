#pragma once

#include <array>
#include <cstdint>

#include <QString>

// How the service dialog writes the machine's error log: each entry's five words (FATAL,
// ERROR, XY, ZA, S1) as raw hexadecimal or as the number of their lowest set bit after the
// mask of the word.

inline constexpr int kErrorLogColumns = 5;
using ErrorLogEntry = std::array<std::uint32_t, kErrorLogColumns>;

// The value in lower-case hexadecimal, zero-padded and cut to its last digits characters,
// with "0x" in front when asked.
QString HexText(std::uint32_t value, int digits, bool prefix);
// The five texts of an entry as the list shows them.
std::array<QString, kErrorLogColumns> EntryTexts(const ErrorLogEntry& entry, bool rawHex);
// One line of the error-log file for the entry numbered from 1, ending with CR LF.
QString ErrorLogLine(int number, const ErrorLogEntry& entry, bool rawHex);
