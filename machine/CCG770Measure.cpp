#include "machine/CCG770.h"
#include "machine/MachineStatus.h"
#include "platform/Clock.h"

namespace {

constexpr int kSensingSettleMs = 25;
constexpr int kSensorFault = 4;
constexpr int kLastRotationStep = 128;
constexpr int kHighestStockerMask = 15;
constexpr std::size_t kErrorFlag = 9 - 1;

bool IsRotationStep(int step) {
    return step == 8 || step == 16 || step == 32 || step == 64 || step == kLastRotationStep;
}

}  // namespace

// After the wait: false when the machine was lost.
bool CCG770::FinishSensing() {
    const bool ended = MotionEnded();
    m_panelBusy = 0;
    m_sensing = 0;
    if (!ended) {
        return false;
    }
    platform::GetClock().SleepMs(kSensingSettleMs);
    return m_status && QueryStatus(m_status, m_pollCoordSys) == 0 && !WaitsEnded();
}

int CCG770::DetectToolSensor(int coordSys, int sensingKind) {
    m_panelBusy = 1;
    if (!Sent(slot::kToolSensor, {ModeCode(coordSys), sensingKind})) {
        m_panelBusy = 0;
        return 8;
    }
    m_sensing = 1;
    if (!FinishSensing()) {
        return 8;
    }
    if (m_status->toolSensorState == kSensorFault) {
        return 6;
    }
    return Reload() == 0 ? 0 : 8;
}

int CCG770::DetectRotationCenter(int, int step) {
    if (m_updateMode || !IsRotationStep(step)) {
        return 8;
    }
    m_panelBusy = 1;
    m_sensing = 1;
    const bool sent = Sent(slot::kRotationCenter, {step});
    m_sensing = 0;
    if (!sent || !FinishSensing()) {
        m_panelBusy = 0;
        return 8;
    }
    if (m_status->stateFlags[kErrorFlag]) {
        return 8;
    }
    if (m_status->toolSensorState == kSensorFault) {
        return 6;
    }
    return step == kLastRotationStep && Reload() != 0 ? 8 : 0;
}

int CCG770::MeasureToolLengths(int stockerMask) {
    if (m_updateMode || stockerMask <= 0 || stockerMask > kHighestStockerMask) {
        return 8;
    }
    m_panelBusy = 1;
    if (!Sent(slot::kMeasureToolLengths, {stockerMask}) || !FinishSensing()) {
        m_panelBusy = 0;
        return 8;
    }
    if (Reload() != 0) {
        return 8;
    }
    return m_status->toolSensorState == kSensorFault ? 6 : 0;
}

int CCG770::DetectAtcHeight() {
    if (m_updateMode) {
        return 8;
    }
    m_panelBusy = 1;
    const bool done = Sent(slot::kAtcHeight) && MotionEnded();
    m_panelBusy = 0;
    return done ? 0 : 8;
}

int CCG770::SetWorkpieceLength(int micrometres) {
    return Sent(slot::kWorkpieceLength, {micrometres}) ? 0 : 8;
}
