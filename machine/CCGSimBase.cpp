/*
 * Simulates the motion of a machine in memory: operations called from outside set targets,
 * overrides and requests, and a worker thread turns them into positions. On each beat the worker
 * runs Tick, which carries out a pending reset first and then either walks the queue through
 * MoveStep and StepEntry or, with the queue empty, applies the jog velocity. The query methods
 * copy the result into the caller's status, shifted by the offset of the requested coordinate
 * system. Initialize has to supply a profile before anything moves, and StopWorker has to end the
 * thread before the object goes.
 */
#include "machine/CCGSimBase.h"

#include <algorithm>
#include <cmath>

#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "platform/Clock.h"
#include "platform/MessageBoxCodes.h"

namespace {

constexpr unsigned kSimulationStartsId = 6500;
// Ticks per minute: speeds are mm/min, one tick moves speed / 600.
constexpr double kTickFraction = 1.0 / 600.0;

// Whole resolution steps of a distance, truncated toward zero.
double Quantized(double distance, double reso) {
    // Truncation works the same in both directions: with a resolution of 0.01, 0.025 gives 0.02
    // and -0.025 gives -0.02. The resolution must not be 0, as it is the divisor.
    return reso * std::trunc(distance / reso);
}

}  // namespace

// The thread starts inside the initializer list and uses the mutex, the flags and the queue at
// once. That works because m_worker is the last member declared, so the others are already
// constructed; keep it last.
CCGSimBase::CCGSimBase() : m_worker(&CCGSimBase::SimThreadProc, this) {}

CCGSimBase::~CCGSimBase() {
    // Does nothing when a derived destructor has already joined the worker.
    StopWorker();
}

void CCGSimBase::StopWorker() {
    if (!m_worker.joinable()) {
        return;
    }
    {
        // The lock ends with this block. Holding it during the wait below would block the worker
        // before its next tick, and m_workerEnded would never be set.
        std::lock_guard lock(m_mutex);
        m_resetRequest = 1;
    }
    m_workerStop = true;
    while (!m_workerEnded) {
        platform::GetClock().SleepMs(kTickMs);
    }
    m_worker.join();
}

bool CCGSimBase::SamePoint(const Six& p, const Six& q) {
    for (std::size_t k = 0; k < p.size(); ++k) {
        // Exceeds is one-sided, so both orders are tested: 1.00001 and 1.0 count as the same,
        // 1.0001 and 1.0 do not.
        if (Exceeds(p[k], q[k]) || Exceeds(q[k], p[k])) {
            return false;
        }
    }
    return true;
}

int CCGSimBase::Initialize(const QString& printerName, MachineProfile* profile,
                           MachineParam* settings, MachineStatus* status, CDevIoLib* devIo) {
    CCGBase::Initialize(printerName, profile, settings, status, devIo);
    {
        std::lock_guard lock(m_mutex);
        if (m_status) {
            m_status->moving = m_moving;
            m_status->paused = m_paused;
            m_status->stateFlags[kErrorFlag] = m_error;
        }
    }
    if (!m_settings) {
        return kNotInitialized;
    }
    // Shown between the two locked sections: with the mutex held, the worker would stand still
    // until the operator answers.
    MachineUi::Get().MessageBoxIdType(kSimulationStartsId, platform::kMbOk);

    std::lock_guard lock(m_mutex);
    // Without a profile, Tick stops after its reset handling and ClipMoveToArea leaves the target
    // unchanged.
    m_hasLimits = m_profile != nullptr;
    if (m_profile) {
        const Triple defaultReso = MachineProfile().vReso;
        m_limits.areaMin = m_profile->area.min;
        m_limits.areaMax = m_profile->area.max;
        for (std::size_t k = 0; k < 3; ++k) {
            // Quantized divides by this value, so a resolution that is not positive is replaced
            // here, before the worker can use it.
            m_limits.reso[k] = m_profile->vReso[k] > 0.0 ? m_profile->vReso[k] : defaultReso[k];
        }
    }
    m_position.fill(0.0);
    m_feed = 0.0;
    m_moving = 0;
    m_paused = 0;
    m_error = 0;
    m_ready = 0;
    m_resetRequest = 0;
    ClearQueue();
    m_spindleState = m_spindleOn;
    m_cutOverride = 100;
    m_moveOverride = 100;
    m_spindleOverride = 100;
    // From now on a reset in Tick also switches the spindle off.
    m_started = true;
    return 0;
}

// Base points are numbered from 1 but stored from 0, and a number out of range or missing settings
// contribute zero. For system 4 with X 50 in its own base point and X 10 in base point 2, the
// offset is 60, so machine X 100 is reported as 40.
Triple CCGSimBase::CoordinateOffset(int coordSys) const {
    const auto basePoint = [this](int n) -> Triple {
        if (!m_settings || n < 1 || n > MachineParam::kBasePoints) {
            return {};
        }
        return m_settings->vaBasePointXYZ[static_cast<std::size_t>(n - 1)];
    };
    Triple offset = basePoint(coordSys);
    if (coordSys >= 3 && coordSys <= 8) {
        const Triple common = basePoint(2);
        for (std::size_t k = 0; k < 3; ++k) {
            offset[k] += common[k];
        }
    }
    return offset;
}

int CCGSimBase::PollStatus(MachineStatus* status, int coordSys) {
    if (!IsInitialized() || !status) {
        return kNotInitialized;
    }
    // One lock covers the whole copy, so position, feed and flags belong to the same tick.
    std::lock_guard lock(m_mutex);
    const Six reported = ReportedPosition(coordSys);
    status->x = reported[0];
    status->y = reported[1];
    status->z = reported[2];
    status->a = reported[3];
    status->b = reported[4];
    status->c = reported[5];
    status->feedSpeed = m_feed;
    status->feedSpeedShown = m_feed;
    status->stateFlags[kReadyFlag] = m_ready;
    // The override scales only the reported speed: 10000 rpm at 80 percent reads 8000, while
    // GetSpindleSpeed still returns 10000.
    status->spindleSpeed = static_cast<int>(m_spindleSpeed * m_spindleOverride * 0.01);
    status->lengths = m_distanceToGo;
    // The motion as the real machine reports it: the panel, the jog controls and the dialogs
    // decide from these flags; a running job counts as working, as on the real machine.
    status->moving = m_moving;
    status->paused = m_paused;
    status->working = m_outputRunning;
    return 0;
}

int CCGSimBase::GetMotionState(MachineStatus* status) {
    if (!IsInitialized() || !status) {
        return kNotInitialized;
    }
    std::lock_guard lock(m_mutex);
    status->stateFlags[kReadyFlag] = m_ready;
    status->moving = m_moving;
    status->paused = m_paused;
    status->stateFlags[kErrorFlag] = m_error;
    return 0;
}

int CCGSimBase::GetPosition(std::array<double, 6>& position, int coordSys) {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    std::lock_guard lock(m_mutex);
    position = ReportedPosition(coordSys);
    return 0;
}

CCGSimBase::Six CCGSimBase::ReportedPosition(int coordSys) const {
    const Triple offset = CoordinateOffset(coordSys);
    Six reported = m_position;
    // Only X, Y and Z are shifted; A, B and C are reported as machine values in every coordinate
    // system.
    for (std::size_t k = 0; k < 3; ++k) {
        reported[k] -= offset[k];
    }
    return reported;
}

int CCGSimBase::GetFeedValues(MachineStatus* status) {
    if (!IsInitialized() || !status) {
        return kNotInitialized;
    }
    std::lock_guard lock(m_mutex);
    status->lengths = m_distanceToGo;
    return 0;
}

int CCGSimBase::GetSpindleState(MachineStatus* status) {
    if (!IsInitialized() || !status) {
        return kNotInitialized;
    }
    std::lock_guard lock(m_mutex);
    status->feedSpeedShown = m_feed;
    status->spindleSpeed = static_cast<int>(m_spindleSpeed * m_spindleOverride * 0.01);
    return 0;
}

// Before Initialize rpm keeps the caller's value, and the result is 0 all the same.
int CCGSimBase::GetSpindleSpeed(int& rpm) {
    if (IsInitialized()) {
        rpm = m_spindleSpeed;
    }
    return 0;
}

// Clamped to the selected spindle unit, then down to a multiple of its speed step; a unit
// without a positive step uses the default step.
int CCGSimBase::SetSpindleSpeed(int rpm) {
    if (!m_profile || !m_settings) {
        return 0;
    }
    const SpindleProfile& spindle = m_profile->Spindle(m_settings->nSpindle);
    const int step = spindle.nRevReso > 0 ? spindle.nRevReso : SpindleProfile().nRevReso;
    const int speed = std::min(std::max(rpm, spindle.nMinRev), spindle.nMaxRev);
    std::lock_guard lock(m_mutex);
    // Integer division drops the rest: with a step of 100, 8250 becomes 100 * 82 = 8200.
    m_spindleSpeed = step * (speed / step);
    return 0;
}

// StepEntry reads the percentage on each tick. At 0 a cutting move steps 0 mm and stays where it
// is, and it goes on once the value is raised.
int CCGSimBase::SetCutOverride(int percent) {
    if (IsInitialized()) {
        std::lock_guard lock(m_mutex);
        m_cutOverride = percent;
    }
    return 0;
}

int CCGSimBase::SetMoveOverride(int percent) {
    if (IsInitialized()) {
        std::lock_guard lock(m_mutex);
        m_moveOverride = percent;
    }
    return 0;
}

int CCGSimBase::SetSpindleOverride(int percent) {
    if (IsInitialized()) {
        std::lock_guard lock(m_mutex);
        m_spindleOverride = percent;
    }
    return 0;
}

int CCGSimBase::IsErrorPresent() {
    return 0;
}

int CCGSimBase::SetSpindle(int on) {
    if (IsInitialized()) {
        std::lock_guard lock(m_mutex);
        m_spindleOn = on;
        m_spindleState = on;
    }
    return 0;
}

// Ends a running job too, as on the real machine.
int CCGSimBase::StopJob() {
    if (IsInitialized()) {
        std::lock_guard lock(m_mutex);
        // Only a request: the next tick empties the queue and clears the feed, moving and pause
        // values, so a status read before then can still show motion. The two job flags below
        // change at once.
        m_resetRequest = 1;
        m_stop = 1;
        m_outputRunning = 0;
    }
    return 0;
}

int CCGSimBase::StopMovement() {
    return StopJob();
}

int CCGSimBase::StopMovementOnce() {
    // Set here as well because StopJob changes nothing before Initialize.
    m_stop = 1;
    return StopJob();
}

// Takes the mutex twice, once in each called method, because it is not recursive; position and
// flags can therefore come from neighbouring ticks. With a null status or before Initialize it
// returns 0 and writes nothing.
int CCGSimBase::QueryMachineStatus(MachineStatus* status) {
    std::array<double, 6> position{};
    if (!status || GetPosition(position, kMachineCoordinates) != 0) {
        return 0;
    }
    status->x = position[0];
    status->y = position[1];
    status->z = position[2];
    status->a = position[3];
    status->b = position[4];
    status->c = position[5];
    return GetMotionState(status);
}

int CCGSimBase::CancelOutput() {
    m_cancel = 1;
    if (IsInitialized()) {
        StopJob();
    }
    return 0;
}

int CCGSimBase::GetOutputTime(int& hours, int& minutes) {
    hours = m_outputHours;
    minutes = m_outputMinutes;
    return 0;
}

// This default drops the move and still returns 0.
int CCGSimBase::QueueMove(double, double, double, double, double, double) {
    return 0;
}

// Finds the smallest share t of the move that any limited axis allows and scales all six axes by
// it, which keeps the direction. From (0, 0) to (200, 100) with an X limit of 150, t is 0.75 and
// the move ends at (150, 75).
void CCGSimBase::ClipMoveToArea(const Six& start, Six& end) const {
    if (!m_hasLimits) {
        return;
    }
    double t = 1.0;
    // The share of the move that reaches the limit on axis k, when that is shorter.
    const auto shortenTo = [&](std::size_t k, double limit) {
        // An axis that does not move would divide by zero below, and it cannot shorten the move.
        if (end[k] == start[k]) {
            return;
        }
        // A start already past the limit and heading further out gives a negative share, raised to
        // 0 so that the move never runs backwards. From 160 to 200 with a limit of 150, -0.25
        // becomes 0 and the whole move stays at its start.
        const double u = std::max(0.0, (limit - start[k]) / (end[k] - start[k]));
        if (Exceeds(t, u)) {
            t = u;
        }
    };
    const auto shorten = [&](std::size_t k, double low, double high) {
        if (Exceeds(end[k], high)) {
            shortenTo(k, high);
        }
        if (Exceeds(low, end[k])) {
            shortenTo(k, low);
        }
    };
    for (std::size_t k = 0; k < 3; ++k) {
        shorten(k, m_limits.areaMin[k], m_limits.areaMax[k]);
    }
    // The settings name the rotary unit from 1; 0 means none, and then A, B and C stay put.
    const int unit = m_settings ? m_settings->nRotAxis : 0;
    if (unit < 1 || unit > MachineProfile::kUnits || !m_profile) {
        std::copy(start.begin() + 3, start.end(), end.begin() + 3);
    } else {
        const RotAxisProfile& rotary =
            m_profile->rotAxisProfiles[static_cast<std::size_t>(unit - 1)];
        for (std::size_t k = 3; k < 6; ++k) {
            // Bits 3, 4 and 5 of dwAxis stand for A, B and C, the same numbers as the axis index.
            // An axis without its bit has no limit of its own but is still scaled by t.
            if (rotary.dwAxis & (1u << k)) {
                shorten(k, rotary.dAreaMin, rotary.dAreaMax);
            }
        }
    }
    for (std::size_t k = 0; k < 6; ++k) {
        end[k] = start[k] + t * (end[k] - start[k]);
    }
}

// The ticks keep to a 100 ms beat from the first one, so the simulated machine moves in real
// time however long a tick or the wake-up takes; a beat missed altogether is not made up.
void CCGSimBase::SimThreadProc() {
    platform::Clock& clock = platform::GetClock();
    std::int64_t due = clock.NowMs();
    while (!m_workerStop) {
        {
            // Released before the sleep, so that other threads can reach the state between ticks.
            std::lock_guard lock(m_mutex);
            Tick();
        }
        due += kTickMs;
        const std::int64_t now = clock.NowMs();
        // If the next beat was due at 1100 and it is already 1230, the beat restarts at 1231 after
        // a 1 ms sleep, and the following one is due at 1331.
        if (due <= now) {
            due = now + 1;
        }
        clock.SleepMs(static_cast<int>(due - now));
    }
    // The thread's last access to the object; StopWorker waits for it before joining.
    m_workerEnded = true;
}

void CCGSimBase::Tick() {
    // Handled before any motion, so that a stopped queue does not advance by one more step.
    if (m_resetRequest) {
        if (m_started) {
            m_spindleOn = 0;
            m_spindleState = 0;
        }
        m_feed = 0.0;
        m_moving = 0;
        m_distanceToGo = {};
        ClearQueue();
        m_resetRequest = 0;
        m_paused = 0;
    }
    if (!m_hasLimits) {
        return;
    }
    if (m_queueLength > 0) {
        // A paused queue keeps its entries, so JogStep does not run either until the queue is
        // emptied.
        if (!m_paused) {
            MoveStep();
        }
    } else {
        JogStep();
    }
}

// An entry reached within the tick hands the rest of the tick to the next one, so that a
// program of short moves runs at its feed rather than one move a tick.
void CCGSimBase::MoveStep() {
    double share = 1.0;
    // The loop ends because each pass either uses up the tick and returns 0 or moves m_readIndex
    // on towards the end of the queue.
    while (m_queueLength > 0 && share > 0.0) {
        share = StepEntry(share);
    }
}

// The entry's progress is the distance stepped along it from where it began, kept exactly, and
// the position is that progress quantised to the axes' resolution: a step below the resolution
// still brings the entry nearer its end, so every feed, however slow, reaches its target in the
// time the feed gives, and the last step lands on the target exactly. The share of the tick
// left over after reaching the target is returned.
double CCGSimBase::StepEntry(double share) {
    const std::size_t i = static_cast<std::size_t>(m_readIndex);
    const Six& target = m_target[i];
    if (!m_entryStarted) {
        // Taken from the actual position, not from the previous target, so an entry put back after
        // a detour starts from where the machine then stands.
        m_entryStart = m_position;
        m_travelled = 0.0;
        m_entryStarted = true;
    }
    Six d{};
    double squares = 0.0;
    for (std::size_t k = 0; k < 6; ++k) {
        d[k] = target[k] - m_entryStart[k];
        squares += d[k] * d[k];
    }
    const double length = std::sqrt(squares);
    Six u{};
    // An entry of no length keeps a zero direction instead of dividing by zero.
    if (Exceeds(length, 0.0)) {
        for (std::size_t k = 0; k < 6; ++k) {
            u[k] = d[k] / length;
        }
    }
    m_moving = 1;
    const int percent =
        m_targetOverride[i] == SpeedOverride::Cutting ? m_cutOverride : m_moveOverride;
    m_feed = m_targetSpeed[i] * percent * 0.01;
    // At 600 mm/min and 100 percent a full tick is 1 mm; with 0.75 of the tick left it is 0.75 mm.
    const double step = m_feed * kTickFraction * share;
    const double remaining = length - m_travelled;
    if (remaining > step) {
        m_travelled += step;
        for (std::size_t k = 0; k < 3; ++k) {
            // Quantised from the start of the entry, so remainders are not lost: at 4.5 mm/min,
            // 0.0075 mm a tick, and a resolution of 0.01, an X move shows 0, 0.01 and 0.02 after
            // three ticks.
            m_position[k] = m_entryStart[k] + Quantized(m_travelled * u[k], m_limits.reso[k]);
            m_distanceToGo[k] =
                Quantized(std::fabs(u[k]) * (length - m_travelled), m_limits.reso[k]);
        }
        for (std::size_t k = 3; k < 6; ++k) {
            m_position[k] = m_entryStart[k] + m_travelled * u[k];
        }
        return 0.0;
    }
    m_position = target;
    m_distanceToGo = {};
    m_entryStarted = false;
    m_readIndex = m_readIndex + 1;
    // The index of the entry just reached is compared, since m_readIndex is already one further.
    // After the last entry the queue is emptied, which is what QueueDone looks for.
    if (static_cast<int>(i) >= m_queueLength) {
        m_feed = 0.0;
        m_ready = 1;
        m_moving = 0;
        ClearQueue();
        return 0.0;
    }
    // With 0.25 mm remaining and a step of 1 mm, 0.75 of the share is handed on. A step of 0 is
    // kept out of the division.
    return step > 0.0 ? share * (1.0 - remaining / step) : share;
}

void CCGSimBase::JogStep() {
    const double vx = m_jogVelocity[0];
    const double vy = m_jogVelocity[1];
    const double vz = m_jogVelocity[2];
    m_feed = std::sqrt(vx * vx + vy * vy + vz * vz) + 0.5;
    // A continuous jog moves for as long as its velocity is set.
    m_moving = vx != 0.0 || vy != 0.0 || vz != 0.0 ? 1 : 0;
    // Each axis is held at its own limit, so a diagonal jog slides along the edge, unlike a queued
    // move, which is shortened as a whole. The limits also apply at zero velocity: a position
    // outside the area is brought to the edge on the next tick.
    for (std::size_t k = 0; k < 3; ++k) {
        double p = m_position[k] + Quantized(m_jogVelocity[k] * kTickFraction, m_limits.reso[k]);
        if (Exceeds(p, m_limits.areaMax[k])) {
            p = m_limits.areaMax[k];
        }
        if (Exceeds(m_limits.areaMin[k], p)) {
            p = m_limits.areaMin[k];
        }
        m_position[k] = p;
    }
}

bool CCGSimBase::AppendToQueue(const Six& target, double speed, SpeedOverride speedOverride) {
    constexpr int kLast = kQueueEntries - 1;
    // With 99 entries and m_readIndex at 41, the 40 walked ones are dropped: entries 41 to 99 move
    // to 1 to 59 and the new one becomes entry 60. Copying upwards from the lowest never
    // overwrites an entry still to be copied.
    if (m_queueLength >= kLast && m_readIndex > 1) {
        const int walked = m_readIndex - 1;
        for (int entry = m_readIndex; entry <= m_queueLength; ++entry) {
            const auto from = static_cast<std::size_t>(entry);
            const auto to = static_cast<std::size_t>(entry - walked);
            m_target[to] = m_target[from];
            m_targetSpeed[to] = m_targetSpeed[from];
            m_targetOverride[to] = m_targetOverride[from];
        }
        m_queueLength -= walked;
        // The entry under way only changes its index; its start and travelled distance stay valid,
        // so m_entryStarted is left alone.
        m_readIndex = 1;
    }
    if (m_queueLength >= kLast) {
        return false;
    }
    ++m_queueLength;
    const auto entry = static_cast<std::size_t>(m_queueLength);
    m_target[entry] = target;
    m_targetSpeed[entry] = speed;
    m_targetOverride[entry] = speedOverride;
    return true;
}

// Includes the entry under way with its full target, but its progress is dropped. The pause flag
// is not touched, and an empty queue gives an empty list.
std::vector<CCGSimBase::QueueEntry> CCGSimBase::TakeQueue() {
    std::vector<QueueEntry> entries;
    for (int entry = m_readIndex; entry <= m_queueLength; ++entry) {
        const auto i = static_cast<std::size_t>(entry);
        entries.push_back({m_target[i], m_targetSpeed[i], m_targetOverride[i]});
    }
    ClearQueue();
    return entries;
}

// Keeps the order and appends behind whatever is queued. An emptied queue has room for all, as
// TakeQueue returns at most 99 entries.
void CCGSimBase::PutBackQueue(const std::vector<QueueEntry>& entries) {
    for (const QueueEntry& entry : entries) {
        AppendToQueue(entry.target, entry.speed, entry.speedOverride);
    }
}

// Reads fields the worker changes and takes no lock itself, so the caller must hold m_mutex.
bool CCGSimBase::QueueDone() const {
    return m_queueLength == 0 && !m_paused;
}

// Takes no lock, because its callers already hold the mutex. Feed, motion and pause flags are left
// to the caller; old targets stay in the arrays but are out of reach at length 0.
void CCGSimBase::ClearQueue() {
    m_queueLength = 0;
    m_readIndex = 1;
    m_entryStarted = false;
}
