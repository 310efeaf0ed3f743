#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "machine/CCG770.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/ProcessLogWriter.h"
#include "machine/StatusReply.h"
#include "platform/Clock.h"

namespace {

constexpr int kWaitSleepMs = 10;
// The pace of a wait's own status queries: the panel's poll interval.
constexpr int kWaitQueryMs = 100;

constexpr std::uint32_t kPausedBit = 1u << 4;
constexpr std::uint32_t kMovingBit = 1u << 5;
constexpr std::uint32_t kWorkingBit = 1u << 6;
constexpr std::uint32_t kBusyBit = 1u << 11;

// States of the status flags this object acts on.
constexpr int kStateOriginSearch = 5;
constexpr int kStateReady = 6;
constexpr int kStateSkipping = 8;
// The flag of this state is never set.
constexpr int kStateNeverFlagged = 7;

constexpr std::size_t StateIndex(int state) {
    return static_cast<std::size_t>(state - 1);
}

bool Bit(std::uint32_t word, int bit) {
    return (word >> bit & 1u) != 0;
}

// A position on the display step, moved 0.1 step away from zero first so that counts that
// lie on a step stay there despite floating-point error.
double OnDisplayStep(double position, double step) {
    if (!(step > 0.0)) {
        return position;
    }
    const double nudge = position > 0.0 ? 0.1 : -0.1;
    // + 0.0 turns a negative zero into zero.
    const double steps = std::trunc(position / step + nudge) + 0.0;
    return steps * step;
}

void DecodePorts(const std::array<std::uint16_t, 9>& ports, MachineStatus& s) {
    s.portWords = ports;
    s.spindleCover = Bit(ports[0], 7) ? 3 : 2;
    s.mainCover = Bit(ports[0], 8) ? 2 : 3;
    s.magazineCover = Bit(ports[8], 1) ? 2 : 3;
    s.airPressure = Bit(ports[8], 0) ? 1 : 0;
    s.toolSensorState = Bit(ports[4], 8) ? 0 : 4;
    s.interlock = Bit(ports[0], 5) && Bit(ports[0], 6) ? 1 : 0;
}

// Lamps of the load display, 0 to 8, from a load of 0 to 128.
int LoadLevel(std::uint16_t load) {
    const double limited = std::min<std::uint16_t>(load, 128);
    return static_cast<int>(limited * 8.0 * 0.0078125 + 0.5);
}

}  // namespace

void CCG770::SetUnitScale(int coordSys) {
    if (m_profile) {
        const double factor = coordSys == kNativeCoordinates ? 10.0 : 1.0;
        for (std::size_t i = 0; i < 3; ++i) {
            m_scale[i] = m_profile->vResoCC[i] * factor;
            m_displayStep[i] = m_profile->vReso[i] * factor;
        }
    }
    m_unitCoordSys = coordSys;
}

int CCG770::StatusRequest() {
    if (!m_pollAllowed) {
        return -1;
    }
    std::uint8_t payload[8] = {};
    EncodeStatusPayload(payload, ModeCode(m_pollCoordSys), m_eventWord);
    const bool outstanding = m_pendingCode != 0;
    const int r = SendCommand(slot::kStatus, 0, 0, payload, sizeof payload);
    if (r == 1) {
        return 1;
    }
    if (r == 0) {
        m_eventWord = 0;
    } else if (!outstanding) {
        // Refused before anything was sent, and no earlier reply waits to be collected.
        return -1;
    }
    return ReadReply();
}

int CCG770::PollStatus(MachineStatus* status, int coordSys) {
    if (m_updateMode) {
        return kRefused;
    }
    if (m_stopPolling || !status) {
        return kDone;
    }
    m_pollCoordSys = coordSys;
    if (m_stopWaiting) {
        // A lost machine stays lost: every tick reports it again from the record of the loss,
        // without asking the machine or recording the loss once more.
        status->connected = 0;
        status->stateFlags[kErrorFlag] = 1;
        return kNoAnswer;
    }
    status->connected = 1;
    const int r = StatusRequest();
    if (r == 1) {
        status->connected = 0;
        SetError(kErrorNoResponse);
        return kNoAnswer;
    }
    if (r == -1) {
        return kDone;
    }
    SetUnitScale(coordSys);
    status->errorIds.clear();
    status->errorTexts.clear();
    GetAnyInfo(status);
    return kDone;
}

// A refused request (busy or told to stop) is reported as not done and changes nothing.
int CCG770::QueryStatus(MachineStatus* status, int coordSys) {
    if (m_updateMode) {
        return kDone;
    }
    if (!status) {
        return kRefused;
    }
    std::uint8_t payload[8] = {};
    EncodeStatusPayload(payload, ModeCode(coordSys), m_eventWord);
    bool sent = false;
    const int r = TransactSent(slot::kStatus, 0, 0, payload, sizeof payload, sent);
    if (sent) {
        m_eventWord = 0;
    }
    if (r == 1) {
        status->connected = 0;
        return kNoAnswer;
    }
    if (r != 0) {
        return kRefused;
    }
    status->connected = 1;
    GetAnyInfo(status);
    return kDone;
}

int CCG770::QueryMachineStatus(MachineStatus* status) {
    const int restore = m_settings ? m_settings->eCoordSys : m_unitCoordSys;
    SetUnitScale(kMachineCoordinates);
    const int r = QueryStatus(status, kMachineCoordinates);
    SetUnitScale(restore);
    return r;
}

// The steps in their order; the reply is copied first, so exchanges started on the way
// cannot change what is decoded.
int CCG770::GetAnyInfo(MachineStatus* status) {
    if (m_updateMode) {
        return kRefused;
    }
    if (!status) {
        return kDone;
    }
    MachineStatus& s = *status;
    const StatusReply reply = DecodeStatusReply(m_replies.Get(slot::kStatus).data());
    DecodeFlags(reply.flags, s);
    DecodeFirmError(reply.firmError, s);
    DecodePositions(reply.counts, s);
    s.feedSpeed = reply.feed;
    s.feedSpeedShown = reply.feed;
    s.spindleSpeed = reply.spindle;
    if (s.moving) {
        s.lengths = {};
        s.fourthValue = 0.0;
    } else {
        const bool native = !m_settings || m_settings->dwCommandSet == 0;
        const double unit = native ? 0.01 : 0.001;
        for (std::size_t i = 0; i < s.lengths.size(); ++i) {
            s.lengths[i] = reply.lengths[i] * unit;
        }
        s.fourthValue = reply.fourthValue;
    }
    DecodePorts(reply.portWords, s);
    s.spindleOverride = std::max<std::uint16_t>(reply.spindleOverride, 25);
    s.cutOverride = std::max<std::uint16_t>(reply.cutOverride, 10);
    s.moveOverride = std::max<std::uint16_t>(reply.moveOverride, 10);
    s.loadLevel = LoadLevel(reply.load);
    HandlePanelEvents(reply.panelEvents);
    m_unitOffsets = reply.unitOffsets;
    m_statusWords = reply.statusWords;
    return kDone;
}

// Status flags, the state and what a change of state starts.
void CCG770::DecodeFlags(std::uint32_t flags, MachineStatus& s) {
    m_statusFlags = flags;
    s.paused = flags & kPausedBit ? 1 : 0;
    s.moving = flags & kMovingBit ? 1 : 0;
    for (std::size_t i = 0; i < s.conditionBits.size(); ++i) {
        s.conditionBits[i] = Bit(flags, static_cast<int>(6 + i)) ? 1 : 0;
    }
    s.busy = flags & kBusyBit ? 1 : 0;
    s.working = ((flags & kWorkingBit) && !(flags & kMovingBit)) || (flags & kBusyBit) ? 1 : 0;
    s.sensorRequest = m_sensing;
    if (m_outputRunning) {
        s.working = 1;
    }

    const int state = static_cast<int>(flags & 0xF);
    for (int n = 1; n <= static_cast<int>(s.stateFlags.size()); ++n) {
        s.stateFlags[StateIndex(n)] = n == state && n != kStateNeverFlagged ? 1 : 0;
    }
    if (state == kStateSkipping && !m_cancelInProgress) {
        StopJob();
    }
    if (state == kStateOriginSearch) {
        m_originSearch = 1;
    } else if (m_originSearch) {
        m_originSearch = 0;
        MachineSetupAfterSearchOrigin();
    }
}

void CCG770::DecodeFirmError(std::int32_t word, MachineStatus& s) {
    m_firmError = word;
    if (word == 0) {
        s.stateFlags[kErrorFlag] = 0;
        return;
    }
    s.stateFlags[kErrorFlag] = 1;
    if (word < 0) {
        SetFirmError(static_cast<std::uint32_t>(FetchFirmError()));
    } else {
        m_errorDetail = 0;
        SetFirmError(static_cast<std::uint32_t>(word));
    }
}

void CCG770::DecodePositions(const std::array<std::int32_t, 4>& counts, MachineStatus& s) {
    double* xyz[3] = {&s.x, &s.y, &s.z};
    for (std::size_t i = 0; i < 3; ++i) {
        m_rawCounts[i] = counts[i];
        *xyz[i] = OnDisplayStep(counts[i] * m_scale[i], m_displayStep[i]);
    }
    m_rawCounts[3] = counts[3];
    const double degreesPerCount = m_profile ? m_profile->rotAxisProfiles[0].dResoCC : 0.0;
    s.a = counts[3] * degreesPerCount;
}

void CCG770::HandlePanelEvents(std::uint32_t events) {
    struct Event {
        std::uint32_t bit;
        const char* log;
    };
    static constexpr Event kEvents[] = {
        {kEventOriginSetByPanel, "CCG770::GetAnyInfo:OriginSetByPanel"},
        {kEventOriginSetByToolSensor, "CCG770::GetAnyInfo:OriginSetByPanel(ToolSensor)"},
        {kEventStockerModify, "CCG770::GetAnyInfo:StockerModify"},
    };
    for (const Event& event : kEvents) {
        if (!(events & event.bit)) {
            continue;
        }
        ProcessLogWriter::Get().WriteLog(QString::fromLatin1(event.log));
        m_eventWord = 0xFFFFFFFFu;
        ReadUserBlocks();
        LoadAll(m_settings);
        if (event.bit == kEventStockerModify) {
            m_stockerModified = true;
        }
    }
}

// The spindle speed is taken back to the commanded one; an override of 0 or below is never
// divided by (the panel refuses such an override itself).
void CCG770::MachineSetupAfterSearchOrigin() {
    ProcessLogWriter::Get().WriteLogRaw(QStringLiteral("CCG770::MachineSetupAfterSearchOrigin"),
                                        true);
    if (m_settings) {
        SetCutOverride(m_settings->nOvrCutSpeed);
        SetMoveOverride(m_settings->nOvrMoveSpeed);
        SetSpindleOverride(m_settings->nOvrSpindleRev);
        const std::int64_t percent =
            m_settings->nOvrSpindleRev > 0 ? m_settings->nOvrSpindleRev : 100;
        const std::int64_t running = m_status ? m_status->spindleSpeed : 0;
        const std::int64_t commanded =
            std::clamp<std::int64_t>(running * 100 / percent, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max());
        SetSpindleSpeed(static_cast<int>(commanded));
    }
    ReadUserBlocks();
    LoadAll(m_settings);
    ProcessLogWriter::Get().WriteLogRaw(QStringLiteral(":exit\r\n"), false);
}

// A wait asks the machine itself (the panel's poll may be the handler the wait runs in), but
// only at the poll's own pace, and leaves the error lists as QueryStatus leaves them: an error
// the program recorded stays while the wait runs.
int CCG770::QueryForWait() {
    m_waitQueryAtMs = platform::GetClock().NowMs();
    return QueryStatus(m_status, m_pollCoordSys);
}

int CCG770::RefreshForWait() {
    if (platform::GetClock().NowMs() - m_waitQueryAtMs < kWaitQueryMs) {
        return 0;
    }
    return QueryForWait();
}

int CCG770::WaitUntilReady() {
    return WaitReady(false);
}

bool CCG770::JobEnded() const {
    return m_cancel || m_stop || WaitsEnded();
}

int CCG770::WaitReady(bool forJob) {
    if (!m_status) {
        return 1;
    }
    QueryForWait();
    while (!m_status->stateFlags[StateIndex(kStateReady)] && !(forJob && JobEnded()) &&
           PumpMessages()) {
        platform::GetClock().SleepMs(kWaitSleepMs);
        RefreshForWait();
    }
    return 1;
}

int CCG770::WaitWhileMoving() {
    if (!m_status) {
        return 0;
    }
    QueryForWait();
    while (m_status->moving && PumpMessages()) {
        platform::GetClock().SleepMs(kWaitSleepMs);
        RefreshForWait();
    }
    return 1;
}

int CCG770::WaitWhileSkipping() {
    if (!m_status) {
        return 1;
    }
    QueryForWait();
    while (PumpMessages() && m_status->stateFlags[StateIndex(kStateSkipping)]) {
        platform::GetClock().SleepMs(kWaitSleepMs);
        RefreshForWait();
    }
    return 1;
}
