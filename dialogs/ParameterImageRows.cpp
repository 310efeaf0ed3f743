/*
 * Lists the fields of one block of a parameter image as name and value texts. Tables give each
 * field's offset within its block, its type and, for flags, its bit; kBlocks gives each block's
 * place in the image. ImageRows adds the two offsets and ValueText decodes the bytes found there.
 * The code only reads the image, and a new field needs just a new table row, provided ValueText
 * knows its type.
 */
#include "dialogs/ParameterImageRows.h"

#include <array>
#include <span>
#include <string>

namespace {

// The type fixes both the number of bytes read and their sign: 4 for kI32 and kFlag, 2 for kI16, 1
// for kI8 and kU8, and kTextLength for kText.
enum class FieldType { kI32, kI16, kI8, kU8, kText, kFlag };

// One row: where its value lies in the block, how it is read, and for a flag row its bit.
struct Field {
    const char* name;
    int offset;
    FieldType type;
    // Counted from the lowest bit of the 32-bit word, so 31 is the top bit of the word's first
    // byte. Only kFlag rows use it.
    int bit = 0;
};

// Both text fields fill exactly this many bytes: FactStr runs from 112 to 127 and UsbStr from 144
// to 159, each followed directly by its Z0Thick.
constexpr int kTextLength = 16;

using enum FieldType;

// Offsets count from the start of the block, not of the image. The four UvwRecord rows share the
// word at 132 and differ only in their bit. The last row is the byte at 151, which makes the block
// 152 bytes long.
constexpr Field kFct2Prof[] = {
    {"Calib.cx", 0, kI32},          {"Calib.cy", 4, kI32},          {"Calib.cz", 8, kI32},
    {"Calib.ca", 12, kI32},         {"LimitUvwOfs.cx", 16, kI32},   {"LimitUvwOfs.cy", 20, kI32},
    {"LimitUvwOfs.cz", 24, kI32},   {"LimitUvwOfs.ca", 28, kI32},   {"UvwOrgOfs.cx", 32, kI32},
    {"UvwOrgOfs.cy", 36, kI32},     {"UvwOrgOfs.cz", 40, kI32},     {"UvwOrgOfs.ca", 44, kI32},
    {"OddLen.cx", 48, kI32},        {"OddLen.cy", 52, kI32},        {"OddLen.cz", 56, kI32},
    {"OddLen.ca", 60, kI32},        {"TripLen.cx", 64, kI32},       {"TripLen.cy", 68, kI32},
    {"TripLen.cz", 72, kI32},       {"TripLen.ca", 76, kI32},       {"SpindleTimeStd", 80, kI32},
    {"SpindleTripStd", 84, kI32},   {"SpindleTimeAtc", 88, kI32},   {"SpindleTripAtc", 92, kI32},
    {"Backlash.cx", 96, kI32},      {"Backlash.cy", 100, kI32},     {"Backlash.cz", 104, kI32},
    {"Backlash.ca", 108, kI32},     {"FactStr", 112, kText},        {"Z0Thick", 128, kI16},
    {"UvwRecordX", 132, kFlag, 31}, {"UvwRecordY", 132, kFlag, 30}, {"UvwRecordZ", 132, kFlag, 29},
    {"UvwRecordA", 132, kFlag, 28}, {"SpindleTimeExt", 136, kI32},  {"SpindleTripExt", 140, kI32},
    {"XmotorReset", 144, kU8},      {"YmotorReset", 145, kU8},      {"ZmotorReset", 146, kU8},
    {"AmotorReset", 147, kU8},      {"SpindleResetStd", 148, kU8},  {"SpindleResetAtc", 149, kU8},
    {"SpindleResetExt", 150, kU8},  {"SpindleResetMtr", 151, kU8},
};

// The five flags at the end share the word at 164, in bits 31 down to 27. That word closes the
// block at 168 bytes.
constexpr Field kUsr3Prof[] = {
    {"Calib.cx", 0, kI32},         {"Calib.cy", 4, kI32},
    {"Calib.cz", 8, kI32},         {"Calib.ca", 12, kI32},
    {"TqlOfs.cx", 16, kI32},       {"TqlOfs.cy", 20, kI32},
    {"TqlOfs.cz", 24, kI32},       {"TqlOfs.ca", 28, kI32},
    {"G54Ofs.cx", 32, kI32},       {"G54Ofs.cy", 36, kI32},
    {"G54Ofs.cz", 40, kI32},       {"G54Ofs.ca", 44, kI32},
    {"G55Ofs.cx", 48, kI32},       {"G55Ofs.cy", 52, kI32},
    {"G55Ofs.cz", 56, kI32},       {"G55Ofs.ca", 60, kI32},
    {"G56Ofs.cx", 64, kI32},       {"G56Ofs.cy", 68, kI32},
    {"G56Ofs.cz", 72, kI32},       {"G56Ofs.ca", 76, kI32},
    {"G57Ofs.cx", 80, kI32},       {"G57Ofs.cy", 84, kI32},
    {"G57Ofs.cz", 88, kI32},       {"G57Ofs.ca", 92, kI32},
    {"G58Ofs.cx", 96, kI32},       {"G58Ofs.cy", 100, kI32},
    {"G58Ofs.cz", 104, kI32},      {"G58Ofs.ca", 108, kI32},
    {"G59Ofs.cx", 112, kI32},      {"G59Ofs.cy", 116, kI32},
    {"G59Ofs.cz", 120, kI32},      {"G59Ofs.ca", 124, kI32},
    {"ExtOfs.cx", 128, kI32},      {"ExtOfs.cy", 132, kI32},
    {"ExtOfs.cz", 136, kI32},      {"ExtOfs.ca", 140, kI32},
    {"UsbStr", 144, kText},        {"Z0Thick", 160, kI16},
    {"MiliGrav", 162, kI16},       {"Command1um", 164, kFlag, 31},
    {"ClipPause", 164, kFlag, 30}, {"TableCasting", 164, kFlag, 29},
    {"Japanese", 164, kFlag, 28},  {"KillSpindle", 164, kFlag, 27},
};

// The first twelve words have no names. Three rows after the Y0ShortU1 rows show those words
// again under the same names: which fields they stand for is not known.
constexpr Field kUsr4Prof[] = {
    {"Y0ShortU1.x", 48, kI32},   {"Y0ShortU1.y", 52, kI32},   {"Y0ShortU1.z", 56, kI32},
    {"Y0ShortU1.x", 48, kI32},   {"Y0ShortU1.y", 52, kI32},   {"Y0ShortU1.z", 56, kI32},
    {"Y0ShortU2.x", 60, kI32},   {"Y0ShortU2.y", 64, kI32},   {"Y0ShortU2.z", 68, kI32},
    {"Y0LongF1.x", 72, kI32},    {"Y0LongF1.y", 76, kI32},    {"Y0LongF1.z", 80, kI32},
    {"Y0LongF2.x", 84, kI32},    {"Y0LongF2.y", 88, kI32},    {"Y0LongF2.z", 92, kI32},
    {"Y0LongR1.x", 96, kI32},    {"Y0LongR1.y", 100, kI32},   {"Y0LongR1.z", 104, kI32},
    {"Y0LongR2.x", 108, kI32},   {"Y0LongR2.y", 112, kI32},   {"Y0LongR2.z", 116, kI32},
    {"Y0LongU1.x", 120, kI32},   {"Y0LongU1.y", 124, kI32},   {"Y0LongU1.z", 128, kI32},
    {"Y0LongU2.x", 132, kI32},   {"Y0LongU2.y", 136, kI32},   {"Y0LongU2.z", 140, kI32},
    {"KruOrgOfs.cx", 144, kI32}, {"KruOrgOfs.cy", 148, kI32}, {"KruOrgOfs.cz", 152, kI32},
    {"KruDirOfs.cx", 156, kI32}, {"KruDirOfs.cy", 160, kI32}, {"KruDirOfs.cz", 164, kI32},
    {"KruPinZ0", 168, kI32},     {"KruToolZ0", 172, kI32},    {"KruWorkLen", 176, kI32},
    {"ExtendX", 180, kI32},
};

// Three widths are packed without gaps: eight single bytes from 32 to 39, eight 16-bit values from
// 40 to 55, then LastStock at 56. Changing a type here means moving the offsets that follow it.
constexpr Field kUsr5Prof[] = {
    {"MagOfs.cx", 0, kI32},   {"MagOfs.cy", 4, kI32},   {"MagOfs.cz", 8, kI32},
    {"ToolLen[0]", 12, kI32}, {"ToolLen[1]", 16, kI32}, {"ToolLen[2]", 20, kI32},
    {"ToolLen[3]", 24, kI32}, {"ToolLen[4]", 28, kI32}, {"RadIndex[0]", 32, kI8},
    {"RadIndex[1]", 33, kI8}, {"RadIndex[2]", 34, kI8}, {"RadIndex[3]", 35, kI8},
    {"RadIndex[4]", 36, kI8}, {"RadIndex[5]", 37, kI8}, {"RadIndex[6]", 38, kI8},
    {"RadIndex[7]", 39, kI8}, {"ToolRad[0]", 40, kI16}, {"ToolRad[1]", 42, kI16},
    {"ToolRad[2]", 44, kI16}, {"ToolRad[3]", 46, kI16}, {"ToolRad[4]", 48, kI16},
    {"ToolRad[5]", 50, kI16}, {"ToolRad[6]", 52, kI16}, {"ToolRad[7]", 54, kI16},
    {"LastStock", 56, kI32},
};

// Six words make 24 bytes, so this block, starting at 564, ends the image at byte 588.
constexpr Field kFct3Prof[] = {
    {"SpindleTimeMtr", 0, kI32}, {"SpindleTripMtr", 4, kI32}, {"_pad1", 8, kI32},
    {"_pad2", 12, kI32},         {"_pad3", 16, kI32},         {"_pad4", 20, kI32},
};

// One block's start within the image and a view of its field table. The span does not own the
// rows; the tables are constants that last as long as the program.
struct Block {
    int offset;
    std::span<const Field> fields;
};

// The position in this array is the block number callers pass, so the order matters. The blocks
// adjoin: 152 + 168 = 320, 320 + 184 = 504 and 504 + 60 = 564. If one block grows, the start of
// each later block must move as well.
constexpr std::array<Block, kImageBlocks> kBlocks = {{
    {0, kFct2Prof},
    {152, kUsr3Prof},
    {320, kUsr4Prof},
    {504, kUsr5Prof},
    {564, kFct3Prof},
}};

// Each step shifts the value one byte up and adds the next, so 00 00 01 2C gives 300 whatever the
// byte order of the host. A count above 4 would push the first bytes out of the result.
std::uint32_t BigEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Reads at the field's first byte without checking any length; the caller must see that the
// field's full width lies in the buffer.
QString ValueText(const Field& field, const std::uint8_t* at) {
    switch (field.type) {
        case kI32:
            return QString::number(static_cast<std::int32_t>(BigEndian(at, 4)));
        case kI16:
            // Narrowing to 16 bits brings the sign back: FF F6 is read as 65526 and becomes -10.
            // Without the cast it would show as 65526.
            return QString::number(static_cast<std::int16_t>(BigEndian(at, 2)));
        case kI8:
            // The byte FF shows as -1 here but as 255 in the unsigned case below.
            return QString::number(static_cast<std::int8_t>(at[0]));
        case kU8:
            return QString::number(at[0]);
        case kFlag:
            // The whole word is read again for each flag row. If its first byte is 40 and the rest
            // are zero, bit 30 gives 1 and bits 31, 29 and 28 give 0.
            return QString::number((BigEndian(at, 4) >> field.bit) & 1u);
        case kText: {
            // Zero bytes add nothing; every other byte is one character.
            QString text;
            for (int i = 0; i < kTextLength; ++i) {
                // A zero byte is skipped, not taken as the end: the bytes 41 00 42 give "AB". The
                // loop therefore covers the full field.
                if (at[i] != 0) {
                    text += QChar::fromLatin1(static_cast<char>(at[i]));
                }
            }
            return text;
        }
    }
    return {};
}

}  // namespace

std::vector<ImageRow> ImageRows(int block, const std::uint8_t* image) {
    std::vector<ImageRow> rows;
    // A block number out of range gives an empty list, and the image is not touched.
    if (block < 0 || block >= kImageBlocks) {
        return rows;
    }
    const Block& b = kBlocks[block];
    for (const Field& field : b.fields) {
        // The two offsets add up: LastStock in block 3 is read at 504 + 56 = 560. No length is
        // passed in, so image must point to the start of a complete 588-byte image, even when just
        // one block is wanted.
        rows.emplace_back(QString::fromLatin1(field.name),
                          ValueText(field, image + b.offset + field.offset));
    }
    return rows;
}
