/*
 * Carries out operating commands on the machine: spindle, overrides, pause, return, stop and
 * cancel. A command becomes one or more slot requests through Sent, whose failure turns into
 * kRefused; those that need the axes at rest also wait through MotionEnded or query the status.
 * The stop and cancel commands raise m_stop or m_cancel, which make OnConverterCommand drop
 * further output to the machine until BeginConvert clears them.
 */
#include "machine/CCG770.h"
#include "machine/CountConversion.h"
#include "machine/MachineCodes.h"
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
        return kRefused;
    }
    return Sent(code, words) ? kDone : kRefused;
}

// Both halves are needed: the wait has to report 1, and WaitsEnded is asked afterwards so that a
// wait broken off meanwhile is not taken for axes at rest.
bool CCG770::MotionEnded() {
    return WaitWhileMoving() == 1 && !WaitsEnded();
}

int CCG770::GetSpindleSpeed(int& rpm) {
    if (m_updateMode) {
        return kRefused;
    }
    return CCGBase::GetSpindleSpeed(rpm);
}

int CCG770::SetSpindleSpeed(int rpm) {
    if (m_updateMode) {
        return kRefused;
    }
    // The request below carries m_spindleSpeed, not rpm, so the base class call has to come before
    // it.
    CCGBase::SetSpindleSpeed(rpm);
    if (!MotionEnded()) {
        return kRefused;
    }
    return Sent(slot::kSpindle, {kSpindleSetSpeed, m_spindleSpeed}) ? kDone : kRefused;
}

int CCG770::SetSpindle(int on) {
    if (m_updateMode) {
        return kRefused;
    }
    // Copied before the wait, so that both requests below carry the same speed even if
    // m_spindleSpeed changes meanwhile.
    const int speed = m_spindleSpeed;
    if (!MotionEnded()) {
        return kRefused;
    }
    bool sent = false;
    // Any value of on other than 1 stops the spindle, as does a negative speed; speed 0 with on at
    // 1 still goes out as a speed.
    if (speed < 0 || on != 1) {
        sent = Sent(slot::kSpindle, {kSpindleStop, 0});
    } else {
        sent = Sent(slot::kSpindle, {kSpindleSetSpeed, speed});
        // Unless bCtrlSpindleRev is 1, the speed alone is sent and no run request follows, yet the
        // call can still give kDone.
        if (sent && m_settings && m_settings->bCtrlSpindleRev == 1) {
            sent = MotionEnded() && Sent(slot::kSpindle, {kSpindleRun, speed});
        }
    }
    return sent && MotionEnded() ? kDone : kRefused;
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
        return kRefused;
    }
    if (m_status->paused) {
        return kDone;
    }
    if (!Sent(slot::kPause)) {
        return kRefused;
    }
    // Up to 30 rounds of 10 ms, so at least 300 ms of sleep before giving up; the test after the
    // loop picks up a pause that the last query brought.
    for (int i = 0; i < kPauseChecks && !m_status->paused; ++i) {
        platform::GetClock().SleepMs(kPauseCheckSleepMs);
        if (QueryStatus(m_status, kMachineCoordinates) == kNoAnswer || WaitsEnded()) {
            return kRefused;
        }
    }
    return m_status->paused ? kDone : kRefused;
}

int CCG770::Resume() {
    return SendOperation(slot::kResume);
}

int CCG770::ReturnToWork() {
    if (m_updateMode) {
        return kRefused;
    }
    m_panelBusy = true;
    const bool done = Sent(slot::kReturnToWork, {kReturnSpeed, kReturnZSpeed}) && MotionEnded();
    m_panelBusy = false;
    return done ? kDone : kRefused;
}

int CCG770::StopJob() {
    if (m_updateMode) {
        return kRefused;
    }
    m_stop = 1;
    m_outputRunning = 0;
    return kDone;
}

// A failed query leaves the scratch record showing moving: the loop ends on the lost machine.
int CCG770::StopMovement() {
    if (m_updateMode) {
        return kRefused;
    }
    m_stop = 1;
    MachineStatus scratch;
    for (;;) {
        // The stop is requested again in each round, and the query comes last so that moving is
        // judged on a state read after the wait.
        if (!Sent(slot::kStopMovement) || !MotionEnded() ||
            QueryStatus(&scratch, kMachineCoordinates) == kNoAnswer || WaitsEnded()) {
            return kRefused;
        }
        if (!scratch.moving) {
            return kDone;
        }
        platform::GetClock().SleepMs(kStopCheckSleepMs);
    }
}

int CCG770::StopMovementOnce() {
    if (m_updateMode) {
        return kRefused;
    }
    m_stop = 1;
    return Sent(slot::kStopMovement) ? kDone : kRefused;
}

int CCG770::Reserved42() {
    return m_updateMode ? kRefused : kDone;
}

int CCG770::SetJogVelocity(double, double, double, double, double, double) {
    return m_updateMode ? kRefused : kDone;
}

int CCG770::SetAcceleration(double g) {
    return Sent(slot::kAcceleration, {RoundedWord(g * 1000.0)}) ? kDone : kRefused;
}

// The factors are rounded, as the parameter image stores them, so that what the machine takes
// here reads back the same from its image.
int CCG770::SetScaleCorrection(double x, double y, double z, double, double, double) {
    // A factor of 1.0005 gives 500, 1.0 gives 0 and 0.9998 gives -200.
    const auto word = [](double factor) { return RoundedWord(factor * kMillion - kMillion); };
    return Sent(slot::kScaleCorrection, {word(x), word(y), word(z)}) ? kDone : kRefused;
}

// The machine is told to drop its job text whenever a job was running or it still holds
// text of one (condition bit 6), moving or not; the job counts as ended before the query.
int CCG770::CancelOutput() {
    if (m_updateMode) {
        return kRefused;
    }
    // Read before the flag is cleared, since it decides below whether a machine that looks idle
    // still gets the cancel.
    const int wasRunning = m_outputRunning;
    m_cancel = 1;
    m_outputRunning = 0;
    if (m_jobs.Exporting() || !m_status) {
        return kDone;
    }
    if (QueryStatus(m_status, m_pollCoordSys) == kNoAnswer) {
        return kRefused;
    }
    const MachineStatus& s = *m_status;
    if (!wasRunning && !s.working && !s.paused &&
        !s.conditionBits[MachineStatus::kWorkingOnDataBit]) {
        return kDone;
    }
    m_cancelInProgress = true;
    const bool sent = Sent(slot::kCancel);
    if (sent) {
        WaitWhileSkipping();
    }
    m_cancelInProgress = false;
    // SetError raises m_stopWaiting when the machine does not respond, which turns a cancel
    // already sent into kRefused.
    return sent && !m_stopWaiting ? kDone : kRefused;
}
