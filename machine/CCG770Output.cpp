#include <algorithm>
#include <array>
#include <cstring>

#include <QFileInfo>

#include "machine/CCG770.h"
#include "machine/CDataFileReader.h"
#include "machine/CommandText.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "platform/Clock.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

constexpr int kNcCommandSet = 1;
constexpr int kG54 = 3;
constexpr int kG59 = 8;
constexpr int kWorkOffsetBase = 51;
constexpr int kDefaultWorkOffsetCode = 54;

constexpr std::size_t kBlockSize = 4096;
constexpr int kIdleSleepMs = 10;
constexpr int kIdlePasses = 100;
// Condition bit 6 of the status flags: the machine works on received data.
constexpr std::size_t kWorkingBit = 0;

constexpr unsigned kNextFileId = 6111;
constexpr unsigned kFileMissingId = 5009;
constexpr unsigned kOutputStoppedId = 6202;
constexpr unsigned kOutputDoneId = 6203;
constexpr unsigned kCuttingInProgressId = 6207;

// Read after every line and block sent: the cheap clock, as a whole-minute readout allows.
std::int64_t NowSeconds() {
    return platform::GetClock().CoarseNowMs() / 1000;
}

// A question about one file, its name after the text.
int AskAboutFile(unsigned textId, const QString& name) {
    return MachineUi::Get().MessageBoxTextType(
        platform::LoadString(textId) + QStringLiteral("\r\n\r\n") + name,
        platform::kMbOkCancel | platform::kMbIconExclamation);
}

bool IsMissing(const QFileInfo& file) {
    return !file.isFile() || !file.isReadable();
}

// A file whose read failed part-way: the operator is told which file and why, since what was
// sent of it is only its beginning.
void ShowReadError(const QString& path, int error) {
    MachineUi::Get().MessageBoxTextType(platform::LoadString(kOutputStoppedId) +
                                            QStringLiteral("\r\n\r\n") +
                                            QFileInfo(path).fileName() + QStringLiteral("\r\n") +
                                            QString::fromLocal8Bit(std::strerror(error)),
                                        platform::kMbOk | platform::kMbIconExclamation);
}

// One line of an NC program with the CR the converter expects; false at the end of the file.
bool NextNcLine(CDataFileReader& reader, std::string& line) {
    const bool ended = !reader.ReadLine(line);
    if (ended && line.empty()) {
        return false;
    }
    line += '\r';
    return true;
}

}  // namespace

int CCG770::SetOutputFileList(const QStringList& files, int pauseBetweenFiles) {
    m_pauseBetweenFiles = pauseBetweenFiles;
    m_outputFiles = files.mid(0, MachineParam::kOutputFiles);
    if (m_settings) {
        for (std::string& slot : m_settings->saOutputFileList) {
            slot.clear();
        }
        for (qsizetype i = 0; i < m_outputFiles.size(); ++i) {
            m_settings->saOutputFileList[static_cast<std::size_t>(i)] =
                m_outputFiles[i].toStdString();
        }
    }
    return 0;
}

int CCG770::GetOutputFileList(QStringList& files) {
    files.append(m_outputFiles);
    return 0;
}

int CCG770::StartOutput() {
    if (m_outputFiles.isEmpty()) {
        return 0;
    }
    if (!LockPort(CPortLock::kUse, 0)) {
        MachineUi::Get().MessageBoxIdType(kCuttingInProgressId,
                                          platform::kMbOk | platform::kMbIconExclamation);
        return 0;
    }
    m_exportMode = 0;
    m_exportFile = nullptr;
    // A copy: the list may be replaced while the output dispatches events.
    const QStringList files = m_outputFiles;
    int r = 0;
    if (m_settings && m_settings->dwCommandSet == kNcCommandSet) {
        SetNcWorkOffsetCode();
        r = OutputNC(files);
    } else {
        if (m_status) {
            m_status->workOffsetCode = 0;
        }
        r = OutputNative(files);
    }
    LockPort(CPortLock::kUse, 1);
    return r;
}

// The work offset an NC job starts in: the settings' coordinate system, G54 for any other.
void CCG770::SetNcWorkOffsetCode() {
    if (m_status && m_settings) {
        const int coordSys = m_settings->eCoordSys;
        m_status->workOffsetCode = coordSys >= kG54 && coordSys <= kG59 ? kWorkOffsetBase + coordSys
                                                                        : kDefaultWorkOffsetCode;
    }
}

void CCG770::UpdateOutputTime() {
    const std::int64_t elapsed = NowSeconds() - m_startTimeS;
    m_outputHours = static_cast<int>(elapsed / 3600);
    m_outputMinutes = static_cast<int>(elapsed / 60 % 60);
}

// Nothing is asked once the job is over, whoever ended it (the machine itself, from its
// panel, while a question was open too).
CCG770::FileStep CCG770::AskBeforeFile(const QString& path) {
    if (OutputOver()) {
        return FileStep::EndOutput;
    }
    const QFileInfo file(path);
    if (m_pauseBetweenFiles && AskAboutFile(kNextFileId, file.fileName()) != platform::kIdOk) {
        return OutputOver() ? FileStep::EndOutput : FileStep::Skip;
    }
    if (OutputOver()) {
        return FileStep::EndOutput;
    }
    if (IsMissing(file)) {
        if (AskAboutFile(kFileMissingId, file.fileName()) == platform::kIdOk) {
            return FileStep::Skip;
        }
        m_outputRunning = 0;
        return FileStep::EndOutput;
    }
    return FileStep::Send;
}

// After a file: a cancelled job is skipped by the machine; otherwise the file counts as done
// once the machine has stayed still for about a second. Nothing is waited for after a failed
// write: the machine is lost.
void CCG770::FinishFile() {
    if (m_cancel) {
        WaitWhileSkipping();
    }
    if (!SettlePendingWrite(true)) {
        WriteFailed();
    }
    if (m_writeFailed || !m_status) {
        return;
    }
    QueryForWait();
    int still = 0;
    while (PumpMessages() && m_status && m_outputRunning) {
        if (!m_status->moving && !m_status->conditionBits[kWorkingBit]) {
            if (++still > kIdlePasses) {
                break;
            }
        } else {
            still = 0;
        }
        platform::GetClock().SleepMs(kIdleSleepMs);
        UpdateOutputTime();
        RefreshForWait();
    }
}

// A machine that does not answer gets nothing, not even the first block.
int CCG770::OutputNative(const QStringList& files) {
    if (m_updateMode) {
        return 8;
    }
    m_cancel = 0;
    m_stop = 0;
    m_writeFailed = 0;
    if (!SettlePendingWrite(true)) {
        WriteFailed();
    }
    QueryForWait();
    return SendFiles(files, &CCG770::SendNativeFile);
}

// A lost machine ends the output as a failed write does: nothing more is sent or opened.
bool CCG770::OutputLost() {
    if (m_stopWaiting && !m_writeFailed) {
        WriteFailed();
    }
    return m_writeFailed != 0;
}

bool CCG770::OutputOver() {
    return OutputLost() || !m_outputRunning || JobEnded();
}

// The steps around each file that both kinds of output share.
int CCG770::SendFiles(const QStringList& files, void (CCG770::*sendFile)(const QString&)) {
    m_outputHours = 0;
    m_outputMinutes = 0;
    m_startTimeS = NowSeconds();
    m_outputRunning = 1;
    for (m_fileIndex = 0; m_fileIndex < files.size() && !OutputLost(); ++m_fileIndex) {
        const FileStep step = AskBeforeFile(files[m_fileIndex]);
        if (step == FileStep::EndOutput) {
            break;
        }
        if (step == FileStep::Skip) {
            continue;
        }
        (this->*sendFile)(files[m_fileIndex]);
        FinishFile();
        if (!m_status || OutputOver()) {
            break;
        }
    }
    OutputLost();
    m_outputRunning = 0;
    ReportWriteFailure();
    return m_writeFailed ? 3 : 0;
}

// Blocks of up to 4096 bytes, each cut after its last command end; the rest goes with the
// next block.
void CCG770::SendNativeFile(const QString& path) {
    CDataFileReader reader;
    if (!reader.Open(path)) {
        return;
    }
    std::array<char, kBlockSize> block;
    std::size_t carried = 0;
    for (;;) {
        const std::size_t n = carried + reader.Read(block.data() + carried, block.size() - carried);
        if (n < 1 || m_cancel || !m_outputRunning) {
            break;
        }
        const std::size_t length = command_text::NativeBlockLength(block.data(), n);
        if (WriteToMachine(block.data(), static_cast<std::uint32_t>(length)) != 0) {
            break;
        }
        std::memmove(block.data(), block.data() + length, n - length);
        carried = n - length;
        UpdateOutputTime();
        if (!PumpMessagesWhenDue()) {
            break;
        }
    }
    StopOnReadError(reader, path);
    reader.Close();
}

int CCG770::OutputNC(const QStringList& files) {
    if (BeginConvert() != 0) {
        return m_writeFailed ? 3 : 0;
    }
    return SendFiles(files, &CCG770::ConvertNcFile);
}

void CCG770::ConvertNcFile(const QString& path) {
    CDataFileReader reader;
    if (!reader.Open(path)) {
        return;
    }
    std::string line;
    while (NextNcLine(reader, line) && !m_cancel && m_outputRunning) {
        ConvertLine(line, 0);
        UpdateOutputTime();
        if (m_converter.GetStatus() & STATUS_ERROR) {
            m_cancel = 1;
            break;
        }
        if (m_writeFailed || !PumpMessagesWhenDue()) {
            break;
        }
    }
    StopOnReadError(reader, path);
    reader.Close();
    if (!OutputOver() && FlushConverter() < 0 && (m_converter.GetStatus() & STATUS_ERROR)) {
        m_cancel = 1;
    }
}

// Export mode and the file hold only while the export runs, however it ends.
int CCG770::ConvertToFile(QIODevice* file) {
    if (m_outputFiles.isEmpty() || !m_settings || m_settings->dwCommandSet != kNcCommandSet) {
        return 0;
    }
    m_exportMode = 1;
    m_exportFile = file;
    m_exportFailed = 0;
    // A copy: the list may be replaced while the export dispatches events.
    const QStringList files = m_outputFiles;
    ExportFiles(files);
    m_exportMode = 0;
    m_exportFile = nullptr;
    return 0;
}

// The file starts in the work offset that cutting the same programs would start in.
void CCG770::ExportFiles(const QStringList& files) {
    m_currentName.clear();
    SetNcWorkOffsetCode();
    if (BeginConvert() != 0) {
        return;
    }
    bool convertError = false;
    for (m_fileIndex = 0; m_fileIndex < files.size() && !m_cancel; ++m_fileIndex) {
        const QFileInfo info(files[m_fileIndex]);
        m_currentName = info.fileName();
        if (IsMissing(info)) {
            if (AskAboutFile(kFileMissingId, m_currentName) == platform::kIdOk) {
                continue;
            }
            return;
        }
        CDataFileReader reader;
        if (!reader.Open(files[m_fileIndex])) {
            continue;
        }
        m_percent = 0;
        const std::int64_t length = reader.GetLength();
        std::string line;
        for (;;) {
            const std::int64_t before = reader.GetCount();
            const bool more = NextNcLine(reader, line);
            m_percent = command_text::ReadPercent(before, length);
            if (!more || m_cancel) {
                break;
            }
            ConvertLine(line, 0);
            if (m_converter.GetStatus() & STATUS_ERROR) {
                m_cancel = 1;
                convertError = true;
                break;
            }
            PumpMessagesWhenDue();
        }
        if (StopOnReadError(reader, files[m_fileIndex])) {
            return;
        }
        reader.Close();
        if (!m_cancel && FlushConverter() < 0 && (m_converter.GetStatus() & STATUS_ERROR)) {
            m_cancel = 1;
            convertError = true;
        }
    }
    if (convertError) {
        return;
    }
    const bool stopped = m_cancel || m_exportFailed;
    MachineUi::Get().MessageBoxIdType(stopped ? kOutputStoppedId : kOutputDoneId,
                                      platform::kMbOk | platform::kMbIconInformation);
}

// A read error ends the job like a converter error: nothing more is sent, the operator is told.
bool CCG770::StopOnReadError(const CDataFileReader& reader, const QString& path) {
    if (!reader.Failed()) {
        return false;
    }
    m_cancel = 1;
    ShowReadError(path, reader.ReadError());
    return true;
}

int CCG770::GetConvertProgress(int& fileNumber, int& fileCount, QString& name, int& percent) {
    if (m_exportMode && m_settings && m_settings->dwCommandSet == kNcCommandSet &&
        !m_outputFiles.isEmpty()) {
        fileCount = static_cast<int>(m_outputFiles.size());
        fileNumber = std::min(m_fileIndex, fileCount - 1) + 1;
        name = m_currentName;
        percent = m_percent;
    } else {
        fileNumber = 0;
        fileCount = 0;
        name.clear();
        percent = 0;
    }
    return 0;
}
