#include "machine/MachineErrors.h"

#include "platform/StringTable.h"

namespace {

constexpr ErrorMessageRow kErrorMessageTable[] = {
    {kErrorNoResponse, 3001},
    {2, 3309},
    {20, 3303},
    {21, 3306},
    {22, 3307},
    {23, 3308},
    {254, 3309},
    {255, 3309},
};

constexpr std::uint32_t kServiceCall = 0x80000000u;

constexpr std::array<FirmErrorRow, kFirmErrorRows> BuildFirmErrorTable() {
    constexpr FirmErrorRow kNamed[] = {
        {0x00000001, 7000}, {0x00000002, 7001}, {0x00000004, 7002}, {0x00000008, 7003},
        {0x00000100, 7004}, {0x00000200, 7005}, {0x00000400, 7006}, {0x00000800, 7007},
        {0x00002000, 7009}, {0x00004000, 7010}, {0x00008000, 7011}, {0x00010000, 7012},
        {0x00020000, 7013}, {0x00040000, 7014}, {0x00080000, 7015}, {0x00100000, 7016},
        {0x00200000, 7017}, {0x00400000, 7018}, {0x00800000, 7019}, {0x01000000, 7020},
        {0x02000000, 7021}, {0x04000000, 7022}, {0x80000000, 7025},
    };
    std::array<FirmErrorRow, kFirmErrorRows> table{};
    std::size_t i = 0;
    for (const FirmErrorRow& row : kNamed) {
        table[i++] = row;
    }
    // Service calls: one row for each of the bits 0 to 24 beside the top bit.
    for (unsigned n = 0; n <= 24; ++n) {
        table[i++] = {kServiceCall + (1u << n), 7100 + n};
    }
    table[i++] = {0x82000000, 7125};
    table[i++] = {0x84000000, 7126};
    return table;
}

constexpr std::array<FirmErrorRow, kFirmErrorRows> kFirmErrorTable = BuildFirmErrorTable();
static_assert(kFirmErrorTable.back().stringId == 7126);

// Kinds of the first detail word.
constexpr std::uint32_t kAxisDetail = 0x80000001u;
constexpr std::uint32_t kNoDetailBits = 1u << 25 | 1u << 26;

// Detail texts of one axis by the first matching bit, in this order.
constexpr unsigned kAxisDetailIds[] = {7127, 7128, 7129, 7130};

struct AxisColumn {
    std::size_t word;        // detail word holding the axis's bits
    const char* prefix;      // "X " ...
    std::uint32_t mainBits;  // bits that show the main text with the bit number
    const char* tag;         // " [XY:%d]" or " [ZA:%d]"
    int detailBits[4];       // bits of the texts of kAxisDetailIds
};

// X and Y share the XY word, Z and A the ZA word.
constexpr AxisColumn kAxes[] = {
    {1, "X ", 1u << 0 | 1u << 13, " [XY:%d]\r\n", {1, 2, 3, 10}},
    {1, "Y ", 1u << 4, " [XY:%d]\r\n", {5, 6, 7, 11}},
    {2, "Z ", 1u << 0 | 1u << 13, " [ZA:%d]\r\n", {1, 2, 3, 10}},
    {2, "A ", 1u << 4 | 1u << 14, " [ZA:%d]\r\n", {5, 6, 7, 11}},
};

QString DetailLine(const char* prefix, unsigned id) {
    return QString::fromLatin1(prefix) + platform::LoadString(id) + QStringLiteral("\r\n");
}

// Appends the line of one axis, if any of its bits names one. The number of a main-text line
// is the lowest set bit of the whole shared word (bits of the other axis included): the
// number the service desk asks for.
void AddAxisLine(const AxisColumn& axis, std::uint32_t bits, const QString& mainText,
                 QStringList& lines) {
    if (bits & axis.mainBits) {
        lines << mainText + QString::asprintf(axis.tag, LowestSetBit(bits));
        return;
    }
    for (std::size_t i = 0; i < std::size(axis.detailBits); ++i) {
        if (bits & 1u << axis.detailBits[i]) {
            lines << DetailLine(axis.prefix, kAxisDetailIds[i]);
            return;
        }
    }
}

// The spindle's bits 4 to 14 of the fourth detail word.
void AddSpindleLine(std::uint32_t word, FirmErrorLines& out) {
    const std::uint32_t s = word & 0x7FF0u;
    if (s == 0) {
        return;
    }
    if (s & 1u << 4) {
        out.lines << DetailLine("S ", 7134);
    } else if (s & 1u << 10) {
        out.lines << DetailLine("S ", 7133);
    } else if (s & (1u << 5 | 1u << 8 | 1u << 9)) {
        out.lines << platform::LoadString(7100) +
                         QString::asprintf(" [IS:%d]\r\n", LowestSetBit(s));
    }
    out.detail = true;
}

}  // namespace

const ErrorMessageRow* FindErrorMessage(int code) {
    for (const ErrorMessageRow& row : kErrorMessageTable) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

unsigned LookupErrorMessage(int code) {
    const ErrorMessageRow* row = FindErrorMessage(code & 0xFF);
    return row ? row->stringId : 0;
}

int FindFirmError(std::uint32_t word) {
    for (std::size_t i = 0; i < kFirmErrorTable.size(); ++i) {
        if (kFirmErrorTable[i].word == word) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const FirmErrorRow& FirmErrorAt(int index) {
    return kFirmErrorTable[static_cast<std::size_t>(index)];
}

int LowestSetBit(std::uint32_t word) {
    for (int bit = 0; bit < 32; ++bit) {
        if (word & 1u << bit) {
            return bit + 1;
        }
    }
    return 0;
}

FirmErrorLines BuildFirmErrorLines(const QString& mainText, const std::array<int, 6>& detail) {
    FirmErrorLines out;
    const auto kind = static_cast<std::uint32_t>(detail[0]);
    if (kind == 0 || (kind & kNoDetailBits)) {
        out.lines << mainText + QStringLiteral("\r\n");
    } else if (kind != kAxisDetail) {
        out.lines << mainText + QString::asprintf(" [FE:%d]\r\n", LowestSetBit(kind & 0x7FFFFFFEu));
        out.detail = true;
    } else {
        for (const AxisColumn& axis : kAxes) {
            const std::uint32_t bits = static_cast<std::uint32_t>(detail[axis.word]) & 0x7FFFu;
            if (bits == 0) {
                continue;
            }
            AddAxisLine(axis, bits, mainText, out.lines);
            out.detail = true;
        }
    }
    AddSpindleLine(static_cast<std::uint32_t>(detail[3]), out);
    return out;
}
