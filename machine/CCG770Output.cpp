#include <algorithm>
#include <array>
#include <cstring>

#include <QFileInfo>

#include "machine/CCG770.h"
#include "machine/CDataFileReader.h"
#include "machine/CommandText.h"
#include "machine/JobSteps.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "platform/Clock.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

constexpr std::size_t kBlockSize = 4096;
constexpr int kIdleSleepMs = 10;
constexpr int kIdlePasses = 100;

constexpr unsigned kCuttingInProgressId = 6207;

}  // namespace

int CCG770::SetOutputFileList(const QStringList& files, int pauseBetweenFiles) {
    m_jobs.SetList(files, pauseBetweenFiles, m_settings);
    return 0;
}

int CCG770::GetOutputFileList(QStringList& files) {
    files.append(m_jobs.List());
    return 0;
}

int CCG770::StartOutput() {
    if (m_jobs.List().isEmpty()) {
        return 0;
    }
    if (!LockPort(CPortLock::kUse, 0)) {
        MachineUi::Get().MessageBoxIdType(kCuttingInProgressId,
                                          platform::kMbOk | platform::kMbIconExclamation);
        return 0;
    }
    const int r = m_jobs.Run(*this, m_settings, m_status);
    LockPort(CPortLock::kUse, 1);
    return r;
}

// A machine that does not answer gets nothing, not even the first block.
bool CCG770::BeginJob(bool nc, int& result) {
    if (nc) {
        if (BeginConvert() != 0) {
            result = m_writeFailed ? kNoAnswer : kDone;
            return false;
        }
        return true;
    }
    if (m_updateMode) {
        result = 8;
        return false;
    }
    m_cancel = 0;
    m_stop = 0;
    m_writeFailed = 0;
    if (!SettlePendingWrite(true)) {
        WriteFailed();
    }
    QueryForWait();
    return true;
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
    WaitUntilSettled([this] { return PumpMessages() && m_status && m_outputRunning; },
                     [this] {
                         return m_status->moving ||
                                m_status->conditionBits[MachineStatus::kWorkingOnDataBit];
                     },
                     [this] { m_jobs.UpdateOutputTime(); });
}

void CCG770::WaitUntilSettled(const std::function<bool()>& keepWaiting,
                              const std::function<bool()>& busy,
                              const std::function<void()>& afterPass) {
    int still = 0;
    while (keepWaiting()) {
        if (busy()) {
            still = 0;
        } else if (++still > kIdlePasses) {
            break;
        }
        platform::GetClock().SleepMs(kIdleSleepMs);
        afterPass();
        RefreshForWait();
    }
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

bool CCG770::JobOver() {
    return !m_status || OutputOver();
}

bool CCG770::MachineLost() {
    return OutputLost();
}

int CCG770::EndJob(bool) {
    OutputLost();
    ReportWriteFailure();
    return m_writeFailed ? kNoAnswer : kDone;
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
        m_jobs.UpdateOutputTime();
        if (!PumpMessagesWhenDue()) {
            break;
        }
    }
    StopOnReadError(reader, path);
    reader.Close();
}

int CCG770::BeginConverter() {
    return BeginConvert();
}

void CCG770::ConvertJobLine(const std::string& line) {
    ConvertLine(line, 0);
}

int CCG770::FlushJobConverter() {
    return FlushConverter();
}

bool CCG770::ConverterFailed() {
    return (m_converter.GetStatus() & STATUS_ERROR) != 0;
}

bool CCG770::PumpBetweenLines() {
    return !m_writeFailed && PumpMessagesWhenDue();
}

void CCG770::AbortJob() {
    m_cancel = 1;
}

int CCG770::ConvertToFile(QIODevice* file) {
    m_jobs.Export(*this, m_settings, m_status, file);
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
    m_jobs.Progress(m_settings, fileNumber, fileCount, name, percent);
    return 0;
}
