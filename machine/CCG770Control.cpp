#include "machine/CCG770.h"
#include "machine/MachineStatus.h"
#include "platform/Clock.h"

namespace {

constexpr int kSpindleSetSpeed = 2;
constexpr int kPauseChecks = 30;
constexpr int kPauseCheckSleepMs = 10;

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
