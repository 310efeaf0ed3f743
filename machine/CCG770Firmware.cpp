#include <array>

#include "machine/CCG770.h"
#include "machine/CDataFileReader.h"
#include "machine/MachineCodes.h"
#include "machine/ProcessLogWriter.h"

namespace {

constexpr std::size_t kFirmwareBlock = 4096;

}  // namespace

// The file goes to the boot loader unchanged, one block per write; the boot loader reports its
// progress in its boot status block. A write that fails ends the transfer.
int CCG770::SendFirmware(const QString& path) {
    if (!m_updateMode) {
        return kRefused;
    }
    CDataFileReader reader;
    if (!reader.Open(path)) {
        ProcessLogWriter::Get().WriteLog(QStringLiteral("CCG770::SendFirmware:open failed"));
        return kRefused;
    }
    m_writeFailed = 0;
    std::array<char, kFirmwareBlock> block{};
    for (;;) {
        const std::size_t length = reader.Read(block.data(), block.size());
        if (length == 0) {
            // A read error ends the file early as well.
            return reader.GetCount() >= reader.GetLength() ? kDone : kRefused;
        }
        if (WriteToMachine(block.data(), static_cast<std::uint32_t>(length)) != 0 ||
            !PumpMessages()) {
            ProcessLogWriter::Get().WriteLog(QStringLiteral("CCG770::SendFirmware:write failed"));
            return kRefused;
        }
    }
}
