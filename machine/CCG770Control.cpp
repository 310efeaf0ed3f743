#include "machine/CCG770.h"
#include "machine/CountConversion.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/Clock.h"

namespace {

// Functions of the spindle request.
constexpr int kSpindleStop = 0;
constexpr int kSpindleRun = 1;
constexpr int kSpindleSetSpeed = 2;

constexpr int kPauseChecks = 30;
constexpr int kPauseCheckSleepMs = 10;
constexpr int kMachineCoordinates = 10;
constexpr int kStopCheckSleepMs = 100;

// Speed words of the return to the work.
constexpr int kReturnSpeed = 3000;
constexpr int kReturnZSpeed = 600;

// Factors travel as parts per million above 1.
constexpr double kMillion = 1000000.0;

}  // namespace

bool CCG770::Sent(std::uint8_t code, std::initializer_list<std::int32_t> words) {
    return TransactWords(code, words) == 0;
}

int CCG770::SendOperation(std::uint8_t code, std::initializer_list<std::int32_t> words) {
    if (m_updateMode) {
        return 8;
    }
    return Sent(code, words) ? 0 : 8;
}

bool CCG770::MotionEnded() {
    return WaitWhileMoving() == 1 && !WaitsEnded();
}

int CCG770::GetSpindleSpeed(int& rpm) {
    if (m_updateMode) {
        return 8;
    }
    return CCGBase::GetSpindleSpeed(rpm);
}

int CCG770::SetSpindleSpeed(int rpm) {
    if (m_updateMode) {
        return 8;
    }
    CCGBase::SetSpindleSpeed(rpm);
    if (!MotionEnded()) {
        return 8;
    }
    return Sent(slot::kSpindle, {kSpindleSetSpeed, m_spindleSpeed}) ? 0 : 8;
}

int CCG770::SetSpindle(int on) {
    if (m_updateMode) {
        return 8;
    }
    const int speed = m_spindleSpeed;
    if (!MotionEnded()) {
        return 8;
    }
    bool sent = false;
    if (speed < 0 || on != 1) {
        sent = Sent(slot::kSpindle, {kSpindleStop, 0});
    } else {
        sent = Sent(slot::kSpindle, {kSpindleSetSpeed, speed});
        if (sent && m_settings && m_settings->bCtrlSpindleRev == 1) {
            sent = MotionEnded() && Sent(slot::kSpindle, {kSpindleRun, speed});
        }
    }
    return sent && MotionEnded() ? 0 : 8;
}

int CCG770::Reserved16(int& first, int& second) {
    first = 0;
    second = 0;
    return 0;
}

int CCG770::SetCutOverride(int percent) {
    return SendOperation(slot::kCutOverride, {percent});
}

int CCG770::SetMoveOverride(int percent) {
    return SendOperation(slot::kMoveOverride, {percent});
}

int CCG770::SetSpindleOverride(int percent) {
    return SendOperation(slot::kSpindleOverride, {percent});
}

int CCG770::Pause() {
    if (m_updateMode || !m_status) {
        return 8;
    }
    if (m_status->paused) {
        return 0;
    }
    if (!Sent(slot::kPause)) {
        return 8;
    }
    for (int i = 0; i < kPauseChecks && !m_status->paused; ++i) {
        platform::GetClock().SleepMs(kPauseCheckSleepMs);
        if (QueryStatus(m_status, kMachineCoordinates) == 3 || WaitsEnded()) {
            return 8;
        }
    }
    return m_status->paused ? 0 : 8;
}

int CCG770::Resume() {
    return SendOperation(slot::kResume);
}

int CCG770::ReturnToWork() {
    if (m_updateMode) {
        return 8;
    }
    m_panelBusy = 1;
    const bool done = Sent(slot::kReturnToWork, {kReturnSpeed, kReturnZSpeed}) && MotionEnded();
    m_panelBusy = 0;
    return done ? 0 : 8;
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
        if (!Sent(slot::kStopMovement) || !MotionEnded() ||
            QueryStatus(&scratch, kMachineCoordinates) == 3 || WaitsEnded()) {
            return 8;
        }
        if (!scratch.moving) {
            return 0;
        }
        platform::GetClock().SleepMs(kStopCheckSleepMs);
    }
}

int CCG770::StopMovementOnce() {
    if (m_updateMode) {
        return 8;
    }
    m_stop = 1;
    return Sent(slot::kStopMovement) ? 0 : 8;
}

int CCG770::Reserved42() {
    return m_updateMode ? 8 : 0;
}

int CCG770::SetJogVelocity(double, double, double, double, double, double) {
    return m_updateMode ? 8 : 0;
}

int CCG770::SetAcceleration(double g) {
    return Sent(slot::kAcceleration, {RoundedWord(g * 1000.0)}) ? 0 : 8;
}

// The factors are rounded, as the parameter image stores them, so that what the machine takes
// here reads back the same from its image.
int CCG770::SetScaleCorrection(double x, double y, double z, double, double, double) {
    const auto word = [](double factor) { return RoundedWord(factor * kMillion - kMillion); };
    return Sent(slot::kScaleCorrection, {word(x), word(y), word(z)}) ? 0 : 8;
}

// The machine is told to drop its job text whenever a job was running or it still holds
// text of one (condition bit 6), moving or not; the job counts as ended before the query.
int CCG770::CancelOutput() {
    if (m_updateMode) {
        return 8;
    }
    const int wasRunning = m_outputRunning;
    m_cancel = 1;
    m_outputRunning = 0;
    if (m_jobs.Exporting() || !m_status) {
        return 0;
    }
    if (QueryStatus(m_status, m_pollCoordSys) == 3) {
        return 8;
    }
    const MachineStatus& s = *m_status;
    if (!wasRunning && !s.working && !s.paused &&
        !s.conditionBits[MachineStatus::kWorkingOnDataBit]) {
        return 0;
    }
    m_cancelInProgress = 1;
    const bool sent = Sent(slot::kCancel);
    if (sent) {
        WaitWhileSkipping();
    }
    m_cancelInProgress = 0;
    return sent && !m_stopWaiting ? 0 : 8;
}
