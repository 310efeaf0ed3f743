/*
 * Turns error codes into the error flag, string ids and texts of the status record, and into log
 * lines. SetError serves codes found in the message table and pauses the machine, or raises
 * m_stopWaiting when it no longer responds; SetFirmError serves firmware codes and asks the
 * machine for six detail words to complete the text. ClearError takes back the flag and the marks
 * of firmware errors already logged.
 */
#include "machine/ByteAccess.h"
#include "machine/CCG770.h"
#include "machine/MachineCodes.h"
#include "machine/MachineStatus.h"
#include "machine/ProcessLogWriter.h"
#include "machine/StatusReply.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned kNoToolInStocker = 7009;
constexpr unsigned kToolInStocker = 7010;

}  // namespace

void CCG770::SetError(int code) {
    if (code == 0) {
        return;
    }
    if (const ErrorMessageRow* row = FindErrorMessage(code)) {
        if (m_status) {
            m_status->stateFlags[kErrorFlag] = 1;
            m_status->errorIds.append(row->stringId);
            m_status->errorTexts.append(platform::LoadString(row->stringId));
        }
        // A machine that does not respond could not confirm a pause, so m_stopWaiting is raised
        // instead; Pause is also skipped when the status already shows one.
        if (code == kErrorNoResponse) {
            m_stopWaiting = 1;
        } else if (!m_status || !m_status->paused) {
            Pause();
        }
    }
    ProcessLogWriter::Get().WriteLog(
        QString::asprintf("CCG770::SetError(0x%x)", static_cast<unsigned>(code)));
}

void CCG770::SetFirmError(std::uint32_t code) {
    const int row = FindFirmError(code);
    if (code == 0 || row < 0) {
        return;
    }
    const unsigned id = FirmErrorAt(row).stringId;
    if (m_status) {
        m_status->stateFlags[kErrorFlag] = 1;
        m_status->errorIds.append(id);
    }
    QString mainText = platform::LoadString(id);
    if (id == kNoToolInStocker || id == kToolInStocker) {
        // The stocker number of the last status reply, the one being decoded.
        const int stocker = DecodeStatusReply(m_replies.Get(slot::kStatus).data()).stocker;
        mainText = platform::FillText(mainText, QString::number(stocker));
    }
    // Stays all zero in update mode, where GetErrorDetail returns before writing.
    std::array<int, 6> detail{};
    GetErrorDetail(detail);
    const FirmErrorLines lines = BuildFirmErrorLines(mainText, detail);
    if (m_status) {
        m_status->errorTexts.append(lines.lines);
    }
    if (lines.detail) {
        m_errorDetail = 1;
    }
    // Each row of the firmware table is logged once until ClearError resets the marks; the id and
    // texts above are appended again on each call.
    if (!m_firmErrorLogged[static_cast<std::size_t>(row)]) {
        ProcessLogWriter::Get().WriteLog(QString::asprintf("CCG770::SetFirmError(0x%x)", code));
        m_firmErrorLogged[static_cast<std::size_t>(row)] = 1;
    }
}

int CCG770::GetErrorDetail(std::array<int, 6>& detail) {
    if (m_updateMode) {
        return kRefused;
    }
    Transact(slot::kErrorDetail, 0, 0, nullptr, 0);
    const std::uint8_t* reply = m_replies.Get(slot::kErrorDetail).data();
    std::size_t at = 0;
    for (int& word : detail) {
        word = static_cast<int>(ReadLE32(reply, at));
    }
    return kDone;
}

int CCG770::FetchFirmError() {
    if (m_updateMode) {
        return kRefused;
    }
    Transact(slot::kErrorDetail, 0, 0, nullptr, 0);
    std::size_t at = 0;
    return static_cast<int>(ReadLE32(m_replies.Get(slot::kErrorDetail).data(), at));
}

// Gives the stored code without an exchange, whereas FetchFirmError asks the machine.
int CCG770::GetFirmError(int) {
    return m_firmError;
}

int CCG770::ClearError() {
    if (m_updateMode) {
        return kRefused;
    }
    Transact(slot::kClearError, 0, 0, nullptr, 0);
    m_firmErrorLogged.fill(0);
    if (m_status) {
        m_status->stateFlags[kErrorFlag] = 0;
    }
    return kDone;
}
