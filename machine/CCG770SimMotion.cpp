/*
 * Moves the simulated machine by turning each request into a machine-coordinate target, clipping
 * it to the work area and handing it to the inherited queue. JogTo replaces the queue and starts
 * from the current position, while QueueMove appends and starts from the last target. Waits pump
 * messages and watch either the position or the queue length. The absolute mode and move speed are
 * shared settings that stay in force, so they are set before the move they are meant for. A paused
 * job set aside by MoveToPosition stays in m_heldJob until ReturnToWork takes it back.
 */
#include <cmath>

#include "machine/CCG770Sim.h"
#include "machine/MachineCodes.h"
#include "machine/MachineProfile.h"
#include "machine/WaitPumping.h"
#include "platform/Clock.h"

namespace {

constexpr int kNothingToDo = 9;

constexpr int kQueueLimit = CCGSimBase::kQueueEntries - 1;
constexpr double kQueuedSpeed = 3000.0;
constexpr double kLiftSpeed = 3000.0;
constexpr double kInitialLiftSpeed = 1440.0;
constexpr double kInitialMoveSpeed = 1200.0;
constexpr double kPlungeShare = 0.2;  // of the maximum Z speed
constexpr double kReturnAcrossSpeed = 3000.0;
constexpr double kReturnDownSpeed = 600.0;

constexpr int kNamedPositionWaitMs = 3000;
// Between two looks at the simulated position while a move is waited for.
constexpr int kMoveWaitSleepMs = 10;

// Compared as whole values, not bit by bit: flags of 7 match neither this nor kAxisZ.
constexpr int kAxesXY = 3;
constexpr int kAxisZ = 4;

}  // namespace

int CCG770Sim::Pause() {
    if (IsInitialized()) {
        std::lock_guard lock(m_mutex);
        m_paused = 1;
    }
    return 0;
}

int CCG770Sim::Resume() {
    if (IsInitialized()) {
        std::lock_guard lock(m_mutex);
        m_paused = 0;
    }
    return 0;
}

int CCG770Sim::SetJogVelocity(double x, double y, double z, double a, double b, double c) {
    std::lock_guard lock(m_mutex);
    m_jogVelocity = {x, y, z, a, b, c};
    return 0;
}

// Read, decided and queued under one lock, so no tick falls between the position read and the
// new queue.
int CCG770Sim::JogTo(double x, double y, double z, double a, double b, double c) {
    std::lock_guard lock(m_mutex);
    // The order decides the answer when several conditions hold: a machine both moving and paused
    // reports moving.
    if (m_moving) {
        return kRefusedMoving;
    }
    if (m_paused) {
        return kRefusedPaused;
    }
    if (m_error) {
        return kRefusedError;
    }
    const Six current = m_position;
    Triple xyz{x, y, z};
    Triple abc{a, b, c};
    ToAbsoluteTarget({current[0], current[1], current[2]}, {current[3], current[4], current[5]},
                     xyz, abc);
    Six target{xyz[0], xyz[1], xyz[2], abc[0], abc[1], abc[2]};
    ClipMoveToArea(current, target);
    // Stored even when there is nothing to do, so a following QueueMove starts from where the
    // machine really is.
    m_lastTarget = target;
    if (SamePoint(target, current)) {
        return kNothingToDo;
    }
    if (IsInitialized()) {
        ClearQueue();
        AppendToQueue(target, m_moveSpeed, SpeedOverride::Movement);
    }
    return kDone;
}

int CCG770Sim::SetAbsoluteMode(int absolute) {
    m_absoluteMode = absolute;
    return 0;
}

int CCG770Sim::SetMoveSpeed(double mmPerMinute) {
    m_moveSpeed = mmPerMinute;
    return 0;
}

// An absolute target is given in the coordinate system and moved to in machine coordinates,
// the reverse of the reporting rule.
int CCG770Sim::MoveAbsolute(double x, double y, double z, double a, double b, double c,
                            int coordSys) {
    Six target{x, y, z, a, b, c};
    // A relative target is a distance and takes no offset. An absolute X of 10 with an offset of
    // 50 becomes machine X 60; the rotary axes are passed on unchanged.
    if (m_absoluteMode) {
        const Triple offset = CoordinateOffset(coordSys);
        for (std::size_t k = 0; k < 3; ++k) {
            target[k] += offset[k];
        }
    }
    return MoveToMachineTarget(target);
}

// The wait looks at the simulated position itself: the panel's poll does not tick inside it.
int CCG770Sim::MoveToMachineTarget(const Six& target) {
    const int refused = JogTo(target[0], target[1], target[2], target[3], target[4], target[5]);
    if (refused) {
        return refused;
    }
    // A stop left over from an earlier operation would otherwise end this wait at its first look.
    m_stop = 0;
    while (true) {
        bool reached = true;
        {
            std::lock_guard lock(m_mutex);
            for (std::size_t k = 0; k < 3; ++k) {
                // Only the linear axes are compared, each within one resolution step: with a step
                // of 0.01, 9.995 counts as having reached 10.
                reached = reached && std::fabs(m_position[k] - m_lastTarget[k]) <= m_limits.reso[k];
            }
            // The close stops the job as well: it is told apart from an operator's stop.
            if (WaitsEnded()) {
                return kWaitEnded;
            }
            // A stop gives 0 just as an arrival does, so 0 alone does not prove that the target
            // was reached.
            if (reached || m_stop) {
                return 0;
            }
        }
        // The lock is released before pumping, so the tick and handlers such as Pause can take it
        // meanwhile.
        if (!PumpMessages()) {
            return kWaitEnded;
        }
        platform::GetClock().SleepMs(kMoveWaitSleepMs);
    }
}

// Z goes up by its whole travel, which the work area clips to the top wherever it starts.
int CCG770Sim::LiftZ() {
    // Needs a profile, which MoveToNamedPosition checks first. With Z from -100 to 0 and the tool
    // at -30, the relative travel of 100 aims at 70 and is clipped to 0.
    SetAbsoluteMode(0);
    SetMoveSpeed(kLiftSpeed);
    const double travel = m_profile->area.max[2] - m_profile->area.min[2];
    const int result = MoveToMachineTarget({0.0, 0.0, travel, 0.0, 0.0, 0.0});
    return result == kNothingToDo ? 0 : result;
}

CCGSimBase::Six CCG770Sim::CurrentPosition() const {
    std::lock_guard lock(m_mutex);
    return m_position;
}

int CCG770Sim::MoveToPosition(int positionType, int axisFlags) {
    bool paused = false;
    {
        std::lock_guard lock(m_mutex);
        // A job already set aside is not captured again, so its work point and remaining moves are
        // not overwritten by those of a later move.
        paused = m_paused && !m_heldJob;
        if (paused) {
            m_heldJob = HeldJob{m_position, m_lastTarget, TakeQueue()};
            // The old last target lies at the end of the moves just taken out. New moves must
            // chain from here, and JogTo would refuse them while the paused or moving flag stood.
            m_lastTarget = m_position;
            m_paused = 0;
            m_moving = 0;
            m_distanceToGo = {};
        }
    }
    if (!paused) {
        return MoveToNamedPosition(positionType, axisFlags);
    }
    const int result = MoveToNamedPosition(positionType, axisFlags);
    // The move across was only queued, so it is run to its end before the pause returns and would
    // hold it.
    RunQueueUnpaused();
    std::lock_guard lock(m_mutex);
    m_paused = 1;
    return result;
}

bool CCG770Sim::RunQueueUnpaused() {
    m_stop = 0;
    while (true) {
        {
            std::lock_guard lock(m_mutex);
            // Lifted again on every pass, so a pause set while messages are pumped does not hold
            // up these moves.
            m_paused = 0;
            if (m_queueLength == 0) {
                return true;
            }
        }
        if (!NextWaitPass()) {
            return false;
        }
    }
}

int CCG770Sim::ReturnToWork() {
    if (!m_heldJob || !m_profile) {
        return 0;
    }
    // Copied and cleared before the wait below pumps messages, so a second call arriving meanwhile
    // finds no held job and returns.
    const HeldJob held = *m_heldJob;
    m_heldJob.reset();
    const Six here = CurrentPosition();
    const double topZ = m_profile->area.max[2];
    {
        std::lock_guard lock(m_mutex);
        m_lastTarget = here;
        const Six atTop{here[0], here[1], topZ, here[3], here[4], here[5]};
        const Six overWork{held.workPoint[0], held.workPoint[1], topZ,
                           held.workPoint[3], held.workPoint[4], held.workPoint[5]};
        // Up, across, then down. From (0, 200, -5) to work at (50, 30, -20) with the top at 0, the
        // legs end at (0, 200, 0), (50, 30, 0) and (50, 30, -20). The rotary axes turn during the
        // second leg.
        AppendToQueue(atTop, kReturnAcrossSpeed, SpeedOverride::Movement);
        AppendToQueue(overWork, kReturnAcrossSpeed, SpeedOverride::Movement);
        AppendToQueue(held.workPoint, kReturnDownSpeed, SpeedOverride::Movement);
    }
    const bool returned = RunQueueUnpaused();
    std::lock_guard lock(m_mutex);
    m_paused = 1;
    // The remaining moves start at the work point, so they go back only after arrival. The pause
    // is set under the same lock, which keeps a tick from running them before Resume.
    if (returned) {
        PutBackQueue(held.entries);
        m_lastTarget = held.lastTarget;
    }
    return 0;
}

int CCG770Sim::MoveToNamedPosition(int positionType, int axisFlags) {
    if (!WaitPumping(*this, kNamedPositionWaitMs)) {
        return kWaitEnded;
    }
    if (!m_profile) {
        return 0;
    }
    const double topZ = m_profile->area.max[2];
    const auto moveAcrossAtTop = [&](double x, double y) {
        // LiftZ leaves the mode relative, and these coordinates are absolute. The rotary axes keep
        // their last target.
        SetAbsoluteMode(1);
        QueueMove(x, y, topZ, m_lastTarget[3], m_lastTarget[4], m_lastTarget[5]);
    };
    if (positionType == kNativeCoordinates || positionType == kViewPosition ||
        positionType == kMachineCoordinates) {
        // LiftZ waits for the lift, so the move across is queued only afterwards; a refused lift
        // returns here before any sideways move.
        if (const int refused = LiftZ()) {
            return refused;
        }
        const Triple origin = CoordinateOffset(kNativeCoordinates);
        if (positionType == kNativeCoordinates) {
            moveAcrossAtTop(origin[0], origin[1]);
        } else if (positionType == kViewPosition) {
            moveAcrossAtTop(0.0, m_profile->area.max[1]);
        } else {
            moveAcrossAtTop(0.0, 0.0);
        }
        return 0;
    }
    if (positionType < 2 || positionType > 8) {
        return 0;
    }
    const Triple origin = CoordinateOffset(positionType);
    if (axisFlags == kAxesXY) {
        if (const int refused = LiftZ()) {
            return refused;
        }
        moveAcrossAtTop(origin[0], origin[1]);
    } else if (axisFlags == kAxisZ) {
        SetAbsoluteMode(1);
        // A fifth of the maximum Z speed: 3000 mm/min gives 600.
        SetMoveSpeed(kPlungeShare * m_profile->speed.max[2]);
        Six target = CurrentPosition();
        target[2] = origin[2];
        // The origin is already in machine coordinates, so MoveAbsolute, which would add the
        // offset a second time, is bypassed.
        return MoveToMachineTarget(target);
    }
    return 0;
}

int CCG770Sim::InitialMoves() {
    if (IsInitialized()) {
        std::lock_guard lock(m_mutex);
        // JogTo below refuses while any of the first three flags is set.
        m_moving = 0;
        m_paused = 0;
        m_error = 0;
        m_ready = 0;
    }
    if (!m_profile) {
        return 0;
    }
    const AxisRange& area = m_profile->area;
    SetAbsoluteMode(0);
    SetMoveSpeed(kInitialLiftSpeed);
    // Does not wait for the lift: the next move is queued behind it and starts from its clipped
    // target at the top.
    JogTo(0.0, 0.0, area.max[2] - area.min[2], 0.0, 0.0, 0.0);
    SetAbsoluteMode(1);
    SetMoveSpeed(kInitialMoveSpeed);
    QueueMove(0.0, area.max[1], area.max[2], 0.0, 0.0, 0.0);
    return 0;
}

int CCG770Sim::QueueMove(double x, double y, double z, double a, double b, double c) {
    std::lock_guard lock(m_mutex);
    // Chained from the last target, not the position: with a move to X 10 still queued, a relative
    // 5 aims at 15.
    const Six from = m_lastTarget;
    Triple xyz{x, y, z};
    Triple abc{a, b, c};
    ToAbsoluteTarget({from[0], from[1], from[2]}, {from[3], from[4], from[5]}, xyz, abc);
    Six target{xyz[0], xyz[1], xyz[2], abc[0], abc[1], abc[2]};
    ClipMoveToArea(from, target);
    if (SamePoint(target, from)) {
        return 0;
    }
    m_lastTarget = target;
    if (IsInitialized() && m_queueLength < kQueueLimit) {
        AppendToQueue(target, kQueuedSpeed, SpeedOverride::Movement);
    }
    return 0;
}
