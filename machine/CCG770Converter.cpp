#include <cstring>

#include <QIODevice>

#include "machine/CCG770.h"
#include "machine/CommandText.h"
#include "machine/JobSteps.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "platform/Clock.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

using namespace command_text;
using job_steps::kWorkOffsetBase;

constexpr int kResetFull = 2;
constexpr int kResetPosition = 4;
constexpr int kToolChangeSleepMs = 100;

constexpr unsigned kCuttingInProgressId = 6207;
constexpr unsigned kNoResponseTextId = 3001;

}  // namespace

void CCG770::ConverterCallback(const char* text) {
    if (s_converterOwner) {
        s_converterOwner->OnConverterCommand(text);
    }
}

// An export takes every command; the waits and resynchronisations that follow a line act on
// the machine and are left out.
void CCG770::OnConverterCommand(const char* text) {
    if (m_jobs.Exporting()) {
        m_jobs.WriteExported(text, m_zSpeedOverride == 1);
        return;
    }
    const int prefix = MatchCommandPrefix(text);
    if (m_cancel || m_stop || m_writeFailed) {
        return;
    }
    m_lastPrefix = prefix;
    if (prefix == kWorkOffset) {
        m_lastCoNumber = ParseCommandNumber(text + 3);
    }
    if (job_steps::IsDropped(prefix, m_zSpeedOverride == 1)) {
        return;
    }
    WriteToMachine(text, static_cast<std::uint32_t>(std::strlen(text)));
}

// The converter counts thousandths of a millimetre (of a degree for A). The record's
// millimetres lie on the display step (0.01 mm), so the exact counts of the reply are taken.
void CCG770::SetConverterPosition(int coordSys) {
    MachineStatus scratch;
    const bool answered = QueryStatus(&scratch, coordSys) == 0;
    const std::array<double, 4> counts = answered ? m_rawCounts : std::array<double, 4>{};
    std::array<double, 4> position{};
    for (std::size_t i = 0; i < 3; ++i) {
        position[i] = counts[i] * (m_profile ? m_profile->vResoCC[i] : 0.0);
    }
    position[3] = counts[3] * (m_profile ? m_profile->rotAxisProfiles[0].dResoCC : 0.0);
    job_steps::SetConverterPosition(m_converter, position);
}

int CCG770::BeginConvert() {
    if (!m_converter.IsLoaded() || !m_settings) {
        return kRefused;
    }
    m_cancel = 0;
    m_stop = 0;
    m_writeFailed = 0;
    if (!SettlePendingWrite(true)) {
        WriteFailed();
    }
    SetConverterPosition(kFirstWorkOffset);
    int spindle = 0;
    if (m_status && m_status->spindleSpeed > 0) {
        GetSpindleSpeed(spindle);
    }
    job_steps::SetJobParameters(m_converter, *m_settings, m_profile, spindle);
    m_converter.Reset(kResetFull);
    if (!LockPort(CPortLock::kUse, 0)) {
        MachineUi::Get().MessageBoxIdType(kCuttingInProgressId,
                                          platform::kMbOk | platform::kMbIconExclamation);
        return kRefused;
    }
    const int code = m_status ? m_status->workOffsetCode : 0;
    OnConverterCommand(("!CO" + std::to_string(code) + ";\n").c_str());
    LockPort(CPortLock::kUse, 1);
    if (m_writeFailed) {
        ReportWriteFailure();
        return kNoAnswer;
    }
    return kDone;
}

void CCG770::ResyncConverter(int coordSys) {
    SetConverterPosition(
        coordSys >= kFirstWorkOffset && coordSys <= kLastWorkOffset ? coordSys : kFirstWorkOffset);
    m_converter.Reset(kResetPosition);
}

int CCG770::ConvertLine(const std::string& line, int wait) {
    if (!m_converter.IsLoaded() || !m_jobs.TakesLines(*this)) {
        return -1;
    }
    m_lastPrefix = kNone;
    return AfterConvert(m_converter.ExecConvert(line.c_str()), wait);
}

// What follows every convert call: a converter error stops the output, a tool change or a
// work-offset selection resynchronises the converter, a pause pauses the machine.
int CCG770::AfterConvert(int r, int wait) {
    if (m_writeFailed) {
        ReportWriteFailure();
        return -1;
    }
    if (r != 0) {
        if (!m_jobs.Exporting()) {
            WaitReady(true);
        }
        job_steps::ShowConverterError(m_converter.GetError());
        return -1;
    }
    // Every wait of the road ends on a cancel, a stop or a lost machine, and what would follow
    // it is left undone.
    if (m_lastPrefix == kToolChange) {
        if (!ReadyForJob()) {
            return m_lastPrefix;
        }
        platform::GetClock().SleepMs(kToolChangeSleepMs);
        if (!ReadyForJob()) {
            return m_lastPrefix;
        }
        ResyncConverter((m_status ? m_status->workOffsetCode : 0) - kWorkOffsetBase);
    } else if (m_lastPrefix == kWorkOffset) {
        if (!ReadyForJob()) {
            return m_lastPrefix;
        }
        const int code = job_steps::WorkOffsetCode(m_lastCoNumber);
        if (m_status) {
            m_status->workOffsetCode = code;
        }
        ResyncConverter(code - kWorkOffsetBase);
    }
    if (wait) {
        WaitReady(true);
    } else if (m_lastPrefix == kProgramPause && ReadyForJob()) {
        Pause();
    }
    return m_lastPrefix;
}

bool CCG770::ReadyForJob() {
    WaitReady(true);
    return !JobEnded();
}

// The end of a file: what the compensation's look-ahead still holds is converted and sent
// like the commands of a line.
int CCG770::FlushConverter() {
    if (!m_converter.IsLoaded()) {
        return -1;
    }
    if (!m_jobs.TakesLines(*this)) {
        return 0;
    }
    m_lastPrefix = kNone;
    m_converter.Reset(TOLVEX_RESET_END_OF_INPUT);
    return AfterConvert(m_converter.GetStatus() & STATUS_ERROR, 0);
}

int CCG770::FlushConvert() {
    FlushConverter();
    if (!m_status) {
        return 0;
    }
    QueryStatus(m_status, m_pollCoordSys);
    WaitUntilSettled([this] { return !JobEnded() && PumpMessages(); },
                     [this] { return m_status->moving || m_status->working || m_status->paused; },
                     [] {});
    return 0;
}

int CCG770::SetZSpeedOverride(int on) {
    if (on && m_profile) {
        m_zSpeedOverride = 0;
        OnConverterCommand(job_steps::ZSpeedCommand(*m_profile).c_str());
    }
    m_zSpeedOverride = on;
    return 0;
}

int CCG770::IsConvertError() {
    return m_converter.IsLoaded() ? m_converter.GetStatus() & STATUS_ERROR : 0;
}

void CCG770::ShowStopped(unsigned reasonId, unsigned type) {
    job_steps::ShowStopped(reasonId, type);
}

void CCG770::ReportWriteFailure() {
    if (m_writeFailed == 1) {
        m_writeFailed = 2;
        ShowStopped(kNoResponseTextId, platform::kMbIconExclamation);
    }
}
