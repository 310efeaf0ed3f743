#include "machine/CCG770.h"
#include "machine/MachineStatus.h"
#include "platform/Clock.h"

namespace {

constexpr int kSpindleSetSpeed = 2;
constexpr int kPauseChecks = 30;
constexpr int kPauseCheckSleepMs = 10;
constexpr int kMachineCoordinates = 10;
constexpr int kStopCheckSleepMs = 100;

}  // namespace

int CCG770::SetSpindleSpeed(int rpm) {
    if (m_updateMode) {
        return 8;
    }
    CCGBase::SetSpindleSpeed(rpm);
    WaitWhileMoving();
    TransactWords(slot::kSpindle, {kSpindleSetSpeed, m_spindleSpeed});
    return 0;
}

int CCG770::SetCutOverride(int percent) {
    return RequestWord(slot::kCutOverride, percent);
}

int CCG770::SetMoveOverride(int percent) {
    return RequestWord(slot::kMoveOverride, percent);
}

int CCG770::SetSpindleOverride(int percent) {
    return RequestWord(slot::kSpindleOverride, percent);
}

int CCG770::Pause() {
    if (m_updateMode) {
        return 8;
    }
    if (m_status && m_status->paused) {
        return 0;
    }
    Transact(slot::kPause, 0, 0, nullptr, 0);
    for (int i = 0; m_status && i < kPauseChecks && !m_status->paused; ++i) {
        platform::GetClock().SleepMs(kPauseCheckSleepMs);
        QueryStatus(m_status, 10);
    }
    return 0;
}

int CCG770::StopJob() {
    if (m_updateMode) {
        return 8;
    }
    m_stop = 1;
    m_outputRunning = 0;
    return 0;
}

// A failed query leaves the scratch record showing moving: the loop ends on the lost machine.
int CCG770::StopMovement() {
    if (m_updateMode) {
        return 8;
    }
    m_stop = 1;
    MachineStatus scratch;
    for (;;) {
        Transact(slot::kStopMovement, 0, 0, nullptr, 0);
        WaitWhileMoving();
        if (QueryStatus(&scratch, kMachineCoordinates) == 3 || m_stopWaiting || !scratch.moving) {
            break;
        }
        platform::GetClock().SleepMs(kStopCheckSleepMs);
    }
    return 0;
}

int CCG770::CancelOutput() {
    if (m_updateMode) {
        return 8;
    }
    m_cancel = 1;
    m_outputRunning = 0;
    if (m_exportMode || !m_status) {
        return 0;
    }
    QueryStatus(m_status, m_pollCoordSys);
    if (!m_status->working && !m_status->paused) {
        return 0;
    }
    m_cancelInProgress = 1;
    Transact(slot::kCancel, 0, 0, nullptr, 0);
    WaitWhileSkipping();
    m_cancelInProgress = 0;
    return 0;
}
