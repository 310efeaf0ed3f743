/*
 * Turns a log entry's five words into text, either as eight hexadecimal digits or as a bit number
 * taken after masking. ErrorLogLine takes its values from EntryTexts, so a line and the separate
 * texts agree for the same rawHex.
 */
#include "dialogs/ErrorLogText.h"

#include "machine/MachineErrors.h"

namespace {

constexpr int kWordDigits = 8;
// FATAL, ERROR, XY, ZA, S1: the bits that name an error in each word.
constexpr ErrorLogEntry kMasks = {0x7FFFFFFEu, 0xFFFFFFFFu, 0x7FFFu, 0x7FFFu, 0x7FF0u};
constexpr const char* kLineParts[kErrorLogColumns] = {"FATAL[%1], ", "ERROR[%1], ", "XY[%1], ",
                                                      "ZA[%1], ", "S1[%1]\r\n"};

}  // namespace

QString HexText(std::uint32_t value, int digits, bool prefix) {
    // Sixteen zeros go in front and the right end is kept: 0x1F with 4 digits gives "001f". Too
    // few digits drop the high ones, so 0x12345 with 4 gives "2345".
    const QString text = QStringLiteral("0000000000000000") + QString::number(value, 16);
    return (prefix ? QStringLiteral("0x") : QString()) + text.right(digits);
}

std::array<QString, kErrorLogColumns> EntryTexts(const ErrorLogEntry& entry, bool rawHex) {
    std::array<QString, kErrorLogColumns> texts;
    for (int i = 0; i < kErrorLogColumns; ++i) {
        // The mask touches the decimal form only: an XY word of 0x8001 reads "00008001" raw, while
        // the bit search sees just 0x0001.
        texts[i] = rawHex ? HexText(entry[i], kWordDigits, false)
                          : QString::number(LowestSetBit(entry[i] & kMasks[i]));
    }
    return texts;
}

QString ErrorLogLine(int number, const ErrorLogEntry& entry, bool rawHex) {
    const std::array<QString, kErrorLogColumns> texts = EntryTexts(entry, rawHex);
    QString line = QString::number(number) + QStringLiteral(": ");
    for (int i = 0; i < kErrorLogColumns; ++i) {
        line += QString::fromLatin1(kLineParts[i]).arg(texts[i]);
    }
    return line;
}
