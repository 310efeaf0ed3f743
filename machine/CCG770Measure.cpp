/*
 * Runs the machine's sensing and measuring cycles: a command goes out, the motion is waited for,
 * and for the sensing cycles a fresh status then decides the result. Cycles that change stored
 * values reload the parameters before they report success. The busy flag goes up before the send
 * and comes down on every way out.
 */
#include "machine/CCG770.h"
#include "machine/MachineCodes.h"
#include "machine/MachineStatus.h"
#include "platform/Clock.h"

namespace {

constexpr int kSensingSettleMs = 25;
constexpr int kLastRotationStep = 128;
constexpr int kHighestStockerMask = 15;

bool IsRotationStep(int step) {
    return step == 8 || step == 16 || step == 32 || step == 64 || step == kLastRotationStep;
}

}  // namespace

// After the wait: false when the machine was lost.
bool CCG770::FinishSensing() {
    // Both flags drop before the result is tested, so a lost machine does not leave them raised.
    // True also means that m_status is set and newly filled, which is why the callers read it
    // without a null test.
    const bool ended = MotionEnded();
    m_panelBusy = false;
    m_sensing = false;
    if (!ended) {
        return false;
    }
    platform::GetClock().SleepMs(kSensingSettleMs);
    return m_status && QueryStatus(m_status, m_pollCoordSys) == 0 && !WaitsEnded();
}

int CCG770::DetectToolSensor(int coordSys, int sensingKind) {
    m_panelBusy = true;
    if (!Sent(slot::kToolSensor, {ModeCode(coordSys), sensingKind})) {
        m_panelBusy = false;
        return kRefused;
    }
    m_sensing = true;
    if (!FinishSensing()) {
        return kRefused;
    }
    if (m_status->toolSensorState == kSensorFault) {
        return kRefusedError;
    }
    return Reload() == 0 ? kDone : kRefused;
}

int CCG770::DetectRotationCenter(int, int step) {
    if (m_updateMode || !IsRotationStep(step)) {
        return kRefused;
    }
    m_panelBusy = true;
    m_sensing = true;
    const bool sent = Sent(slot::kRotationCenter, {step});
    m_sensing = false;
    if (!sent || !FinishSensing()) {
        m_panelBusy = false;
        return kRefused;
    }
    if (m_status->stateFlags[kErrorFlag]) {
        return kRefused;
    }
    if (m_status->toolSensorState == kSensorFault) {
        return kRefusedError;
    }
    // Steps 8 to 64 finish without a reload; only step 128 rereads the parameters and can fail on
    // that.
    return step == kLastRotationStep && Reload() != 0 ? kRefused : kDone;
}

int CCG770::MeasureToolLengths(int stockerMask) {
    if (m_updateMode || stockerMask <= 0 || stockerMask > kHighestStockerMask) {
        return kRefused;
    }
    m_panelBusy = true;
    if (!Sent(slot::kMeasureToolLengths, {stockerMask}) || !FinishSensing()) {
        m_panelBusy = false;
        return kRefused;
    }
    // The reload comes before the sensor test, so a failed reload gives kRefused even when the
    // sensor reports a fault too.
    if (Reload() != 0) {
        return kRefused;
    }
    return m_status->toolSensorState == kSensorFault ? kRefusedError : kDone;
}

int CCG770::DetectAtcHeight() {
    if (m_updateMode) {
        return kRefused;
    }
    m_panelBusy = true;
    const bool done = Sent(slot::kAtcHeight) && MotionEnded();
    m_panelBusy = false;
    return done ? kDone : kRefused;
}

int CCG770::SetWorkpieceLength(int micrometres) {
    return Sent(slot::kWorkpieceLength, {micrometres}) ? kDone : kRefused;
}
