#ifndef MACHINE_MACHINEERRORS_H
#define MACHINE_MACHINEERRORS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include <QString>
#include <QStringList>

// The errors of the program's side (the lost connection and the converter's codes) and of the
// firmware, with the string ids of their texts.

inline constexpr int kErrorNoResponse = 256;

struct ErrorMessageRow {
    int code;
    unsigned stringId;
};

// The row of a program-side error code, compared whole; null when the code has none.
const ErrorMessageRow* FindErrorMessage(int code);

// String id of a converter error: the low 8 bits of the code looked up in the program-side
// table (so 256 itself is never found this way); 0 when there is none.
unsigned LookupErrorMessage(int code);

struct FirmErrorRow {
    std::uint32_t word;
    unsigned stringId;
};

inline constexpr std::size_t kFirmErrorRows = 50;

// Index of the row whose word equals the firmware error word exactly; -1 when there is none.
int FindFirmError(std::uint32_t word);
const FirmErrorRow& FirmErrorAt(int index);

// 1-based position of the lowest set bit; 0 for 0.
int LowestSetBit(std::uint32_t word);

// The lines a firmware error adds to the error texts, each ended by CR LF, from its main text
// and the six words of its error detail; detail tells whether detail lines were recorded.
struct FirmErrorLines {
    QStringList lines;
    bool detail = false;
};
FirmErrorLines BuildFirmErrorLines(const QString& mainText, const std::array<int, 6>& detail);

#endif
