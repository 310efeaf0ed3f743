#include "controls/CJogButton.h"

#include <algorithm>

#include <QMouseEvent>

#include "controls/JogDirections.h"
#include "machine/CCGBase.h"
#include "machine/MachineStatus.h"
#include "platform/Clock.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/StringTable.h"

namespace {

constexpr int kUseLock = 1;
constexpr int kTake = 0;
constexpr int kGiveBack = 1;
constexpr int kTickCountLimit = 5;
constexpr int kWorkingWaitMs = 10;
constexpr unsigned kCaptionId = 506;
constexpr unsigned kCloseMagazineCoverId = 6012;

}  // namespace

CJogButton::CJogButton(QWidget* parent) : CImageButton(parent) {}

// Destruction cannot wait for the machine: one stop request, and every lock hold given back.
CJogButton::~CJogButton() {
    if (m_jogStarted && m_records.machine) {
        m_jogStarted = 0;
        m_continuousRunning = 0;
        m_records.machine->StopMovementOnce();
    }
    ReleaseLocks();
}

void CJogButton::Attach(const MachineRecords& records, int* movedFlag) {
    m_records = records;
    m_movedFlag = movedFlag;
}

void CJogButton::SetActive(int active) {
    if (!active) {
        CancelPress();
    }
    m_active = active;
}

void CJogButton::LoadDisabledImage(int bitmapId, QColor colour) {
    m_disabled.LoadMasked(bitmapId, 0, colour);
}

void CJogButton::Enable(int flag) {
    if (flag) {
        Holder().ApplyNormal();
    } else if (m_disabled.IsLoaded()) {
        Holder().ApplyImage(m_disabled.Pixmap());
    }
    SetEnabledFlag(flag);
    setEnabled(flag != 0);
}

bool CJogButton::Attached() const {
    return m_records.profile && m_records.settings && m_records.status && m_records.machine;
}

bool CJogButton::HasPress() const {
    return IsCaptured() || m_pressed || m_continuousRunning || m_jogStarted || m_lockHolds > 0;
}

bool CJogButton::StopStartedJog() {
    m_continuousRunning = 0;
    if (!m_jogStarted || !m_records.machine) {
        return false;
    }
    m_jogStarted = 0;
    m_records.machine->StopMovement();
    return true;
}

void CJogButton::OnTick() {
    if (!m_active || !Attached()) {
        return;
    }
    if (m_pressed && m_records.status->moving) {
        return;  // the move of this press still runs
    }
    if (!TakeLock()) {
        return;  // another program operates the machine; the next tick tries again
    }
    m_pressed = 1;
    m_stepSent = 0;
    m_clickEndedInTick = false;
    MachineStatus current;
    m_inTick = true;
    const int queried = m_records.machine->QueryMachineStatus(&current);
    m_inTick = false;
    // Without a position there is nothing to move from; a press that ended meanwhile moves
    // nothing more, unless it was a click whose step is still to be sent.
    if (queried != 0 || (!m_pressed && !m_clickEndedInTick)) {
        m_clickEndedInTick = false;
        ReleaseLocks(m_continuousRunning ? 1 : 0);
        return;
    }
    const jog::Targets targets = TargetsFrom(current);
    if (targets.bits == 0) {
        m_tickCount = 0;  // the centre button, or a diagonal at both limits: no direction
    } else if (!jog::IsContinuous(m_stepMode)) {
        m_tickCount = std::min(m_tickCount + 1, kTickCountLimit);
        if (m_tickCount == 1) {
            SendStep(targets);
        }
    } else if (!m_continuousRunning) {
        StartMove(1, targets.end.data(), jog::RuleOf(m_stepMode).speed);
    }
    m_lastDirections = targets.bits;
    if (!m_pressed) {
        // Released while this tick's machine calls dispatched events: a step completes by
        // itself, a jog started here stops.
        m_clickEndedInTick = false;
        m_stepSent = 0;
        m_tickCount = 0;
        StopStartedJog();
        ReleaseLocks();
        return;
    }
    // A step press gives the lock back on every tick; a running continuous move keeps one hold.
    ReleaseLocks(m_continuousRunning ? 1 : 0);
}

jog::Targets CJogButton::TargetsFrom(const MachineStatus& current) const {
    return jog::ComputeTargets(platform::ControlId(this), m_stepMode, current, *m_records.profile,
                               *m_records.settings);
}

void CJogButton::SendStep(const jog::Targets& targets) {
    StartMove(0, targets.step.data(), jog::RuleOf(m_stepMode).speed);
}

void CJogButton::StartMove(int continuous, const double* target, double speed) {
    m_records.machine->SetAbsoluteMode(1);
    m_records.machine->SetMoveSpeed(speed);
    if (!continuous) {
        m_records.machine->JogTo(target[0], target[1], target[2], target[3], target[4], target[5]);
        m_records.machine->SetPanelBusy(1);
        if (m_movedFlag) {
            *m_movedFlag = 1;
        }
        m_stepSent = 1;
        return;
    }
    m_records.machine->SetPanelBusy(1);
    if (m_records.machine->JogTo(target[0], target[1], target[2], target[3], target[4],
                                 target[5]) == 0) {
        m_continuousRunning = 1;
        m_jogStarted = 1;
        if (m_movedFlag) {
            *m_movedFlag = 1;
        }
    }
}

void CJogButton::mousePressEvent(QMouseEvent* event) {
    if (!m_active || event->button() != Qt::LeftButton) {
        return;
    }
    if (m_records.machine && m_records.machine->IsMagazineOpen()) {
        platform::MessageBoxes().Show(window(), platform::LoadString(kCaptionId),
                                      platform::LoadString(kCloseMagazineCoverId), platform::kMbOk);
        return;
    }
    PressHandling(event->position().toPoint());
}

void CJogButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_active || event->button() != Qt::LeftButton || !HasPress()) {
        return;
    }
    if (m_stepSent) {
        // The step move completes by itself.
        ClearPress();
        ReleaseLocks();
        return;
    }
    // No tick of this press has counted a step yet: the press was a click.
    const bool click = IsCaptured() && !jog::IsContinuous(m_stepMode) && m_tickCount == 0;
    ClearPress();
    if (click && m_inTick) {
        m_clickEndedInTick = true;  // the tick under way sends the step
        return;
    }
    if (click && Attached()) {
        SendClickStep();
        return;
    }
    if (m_jogStarted && Attached()) {
        WaitWhileWorking();
        m_jogStarted = 0;
        m_records.machine->StopMovementOnce();
    }
    m_continuousRunning = 0;
    ReleaseLocks();
}

void CJogButton::SendClickStep() {
    if (!TakeLock()) {
        return;
    }
    MachineStatus current;
    if (m_records.machine->QueryMachineStatus(&current) == 0) {
        const jog::Targets targets = TargetsFrom(current);
        if (targets.bits != 0) {
            SendStep(targets);
            m_lastDirections = targets.bits;
        }
    }
    m_stepSent = 0;
    ReleaseLocks();
}

void CJogButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_active) {
        return;
    }
    if (m_stepSent) {
        ReleaseLocks();
        return;
    }
    const bool held = IsCaptured();
    if (MoveHandling(event->position().toPoint()) || !held) {
        return;
    }
    // The pointer left the ellipse: the press is over.
    m_pressed = 0;
    m_tickCount = 0;
    StopStartedJog();
    ReleaseLocks();
}

void CJogButton::CancelPress() {
    if (!HasPress()) {
        return;
    }
    CImageButton::CancelPress();
    m_pressed = 0;
    m_tickCount = 0;
    m_stepSent = 0;
    StopStartedJog();
    ReleaseLocks();
}

void CJogButton::ClearPress() {
    m_pressed = 0;
    ReleaseHandling();
    m_tickCount = 0;
    m_stepSent = 0;
}

void CJogButton::WaitWhileWorking() {
    MachineStatus fresh = *m_records.status;
    while (fresh.working && !fresh.conditionBits[0]) {
        if (!m_records.machine->PumpMessages()) {
            return;  // the machine is lost
        }
        platform::GetClock().SleepMs(kWorkingWaitMs);
        if (m_records.machine->QueryMachineStatus(&fresh) != 0) {
            return;
        }
    }
}

bool CJogButton::TakeLock() {
    if (!m_records.machine->LockPort(kUseLock, kTake)) {
        return false;
    }
    ++m_lockHolds;
    return true;
}

void CJogButton::ReleaseLocks(int keep) {
    while (m_records.machine && m_lockHolds > keep) {
        m_records.machine->LockPort(kUseLock, kGiveBack);
        --m_lockHolds;
    }
}
