#include <algorithm>
#include <array>
#include <cstring>

#include <QFileInfo>

#include "machine/CCG770.h"
#include "machine/CDataFileReader.h"
#include "machine/CommandText.h"
#include "machine/JobSteps.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "platform/Clock.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

constexpr int kNcCommandSet = 1;

constexpr std::size_t kBlockSize = 4096;
constexpr int kIdleSleepMs = 10;
constexpr int kIdlePasses = 100;

constexpr unsigned kCuttingInProgressId = 6207;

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
        m_status->workOffsetCode = job_steps::NcWorkOffsetCode(*m_settings);
    }
}

void CCG770::UpdateOutputTime() {
    job_steps::OutputTime(m_startTimeS, m_outputHours, m_outputMinutes);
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
        if (!m_status->moving && !m_status->conditionBits[MachineStatus::kWorkingOnDataBit]) {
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
    m_startTimeS = job_steps::NowSeconds();
    m_outputRunning = 1;
    for (m_fileIndex = 0; m_fileIndex < files.size() && !OutputLost(); ++m_fileIndex) {
        const job_steps::FileStep step = job_steps::AskBeforeFile(
            m_pauseBetweenFiles != 0, files[m_fileIndex], [this] { return OutputOver(); });
        if (step == job_steps::FileStep::EndOutput) {
            break;
        }
        if (step == job_steps::FileStep::Skip) {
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
    while (job_steps::NextNcLine(reader, line) && !m_cancel && m_outputRunning) {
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

// The file starts in the work offset that cutting the same programs would start in.
int CCG770::ConvertToFile(QIODevice* file) {
    if (m_outputFiles.isEmpty() || !m_settings || m_settings->dwCommandSet != kNcCommandSet) {
        return 0;
    }
    SetNcWorkOffsetCode();
    // A copy: the list may be replaced while the export dispatches events.
    const QStringList files = m_outputFiles;
    m_export.Run({[this] { return BeginConvert(); },
                  [this](const std::string& line) { ConvertLine(line, 0); },
                  [this] { return FlushConverter(); },
                  [this] { return (m_converter.GetStatus() & STATUS_ERROR) != 0; },
                  [this] { PumpMessagesWhenDue(); }, &m_cancel},
                 files, file);
    return 0;
}

// A read error ends the job like a converter error: nothing more is sent, the operator is told.
bool CCG770::StopOnReadError(const CDataFileReader& reader, const QString& path) {
    if (!reader.Failed()) {
        return false;
    }
    m_cancel = 1;
    job_steps::ShowReadError(path, reader.ReadError());
    return true;
}

int CCG770::GetConvertProgress(int& fileNumber, int& fileCount, QString& name, int& percent) {
    const bool nc = m_settings && m_settings->dwCommandSet == kNcCommandSet;
    m_export.Progress(nc ? static_cast<int>(m_outputFiles.size()) : 0, fileNumber, fileCount, name,
                      percent);
    return 0;
}
