#include "machine/CCG770.h"
#include "machine/CDevIoLib.h"
#include "platform/Clock.h"

namespace {

// A pending write is looked at every millisecond; events are dispatched after more than 10 ms.
constexpr int kWriteCheckSleepMs = 1;
constexpr int kDispatchEveryMs = 10;
// How long the machine may take to accept a write before it is given up.
constexpr int kSettleLimitMs = 2000;
// How long the boot loader may take over one block of firmware.
constexpr int kFirmwareStallMs = 10000;

bool RecordPending(const KestrixOverlapped& record) {
    return __atomic_load_n(&record.pending, __ATOMIC_ACQUIRE) != 0;
}

}  // namespace

void CCG770::ResetWriteEvent() {
    if (m_writeState == kWritePending && !RecordPending(*m_overlapped)) {
        if (m_overlapped->result != 1 && !m_writeFailed) {
            m_writeFailed = 1;
        }
        m_writeState = 0;
    }
}

// Nothing reaches a machine that has been lost or is closing, however its bulk writes would
// fare; a closing machine is not lost, so no error is recorded for it.
int CCG770::WriteToMachine(const char* data, std::uint32_t length) {
    if (!m_initialized || !m_devIo) {
        return 0;
    }
    if (m_stopWaiting) {
        return WriteFailed();
    }
    if (ClosedToExchanges()) {
        m_outputRunning = 0;
        return 1;
    }
    if (m_writeState == kWritePending && !SettlePendingWrite(true)) {
        return WriteFailed();
    }
    if (m_writeFailed) {
        return WriteFailed();
    }
    std::uint32_t written = 0;
    switch (m_devIo->WriteData(data, length, &written, m_overlapped.get())) {
        case CDevIoLib::WriteResult::Done:
            m_writeState = 0;
            return 0;
        case CDevIoLib::WriteResult::Pending:
            m_writeState = kWritePending;
            return WaitForWrite();
        case CDevIoLib::WriteResult::Failed:
            break;
    }
    return WriteFailed();
}

// Ends early, the write still under way, when the job is cancelled or stopped or the machine
// lost. In update mode nothing polls the boot loader: a write it has not finished in
// kFirmwareStallMs is ended (the device closed) and counts as failed.
int CCG770::WaitForWrite() {
    platform::Clock& clock = platform::GetClock();
    const std::int64_t start = clock.NowMs();
    std::int64_t lastDispatch = start;
    while (m_writeState == kWritePending) {
        ResetWriteEvent();
        if (m_writeState != kWritePending) {
            break;
        }
        if (JobEnded()) {
            return -1;
        }
        if (m_updateMode && clock.NowMs() - start > kFirmwareStallMs) {
            SettlePendingWrite(false);
            break;
        }
        if (clock.NowMs() - lastDispatch > kDispatchEveryMs) {
            lastDispatch = clock.NowMs();
            PumpMessages();
            continue;
        }
        clock.SleepMs(kWriteCheckSleepMs);
    }
    return m_writeFailed ? WriteFailed() : 0;
}

int CCG770::WriteFailed() {
    if (!m_writeFailed) {
        m_writeFailed = 1;
    }
    m_outputRunning = 0;
    if (!m_stopWaiting) {
        SetError(kErrorNoResponse);
    }
    return 1;
}

bool CCG770::SettlePendingWrite(bool pump) {
    platform::Clock& clock = platform::GetClock();
    const std::int64_t start = clock.NowMs();
    while (m_writeState == kWritePending && clock.NowMs() - start < kSettleLimitMs) {
        ResetWriteEvent();
        if (m_writeState != kWritePending) {
            break;
        }
        if (pump) {
            PumpMessages();
        }
        clock.SleepMs(kWriteCheckSleepMs);
    }
    ResetWriteEvent();
    if (m_writeState != kWritePending) {
        return true;
    }
    // The machine takes nothing more: closing the device cancels the write and waits for its
    // end. Should even that fail, the record is left to the library for good.
    if (m_devIo) {
        m_devIo->CloseDevice();
    }
    if (RecordPending(*m_overlapped)) {
        static_cast<void>(m_overlapped.release());
        m_overlapped = std::make_unique<KestrixOverlapped>();
    }
    m_writeState = 0;
    m_writeFailed = m_writeFailed ? m_writeFailed : 1;
    return false;
}
