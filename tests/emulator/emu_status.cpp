/*
 * Advances a machine by one tick and writes its state out as the status reply. AdvanceOnStatus
 * changes the machine while EncodeStatusReply only reads it, so the caller's order of the two
 * decides whether a reply shows the state before or after the tick. StartMove records start,
 * target and step 0 in m.motion; later ticks compute the position from these.
 */
#include "emu_status.h"

#include <algorithm>
#include <limits>

#include "emu_bytes.h"
#include "emu_stream.h"

namespace kt316emu {
namespace {

constexpr uint32_t kStateMask = 0xF;
constexpr uint32_t kPausedBit = 1u << 4;
constexpr uint32_t kMovingBit = 1u << 5;
// Bit 6 also lies inside kConditionMask, so a condition bit set by a test and waiting text raise
// the same flag.
constexpr uint32_t kWorkingBit = 1u << 6;
constexpr uint32_t kConditionMask = 0xFC0;  // bits 6 to 11

// Status reply offsets.
constexpr size_t kFlags = 0;
constexpr size_t kFirmError = 4;
constexpr size_t kPosition = 8;
constexpr size_t kFeed = 24;
constexpr size_t kSpindle = 26;
constexpr size_t kPorts = 64;
constexpr size_t kSpindleOverride = 82;
constexpr size_t kCutOverride = 84;
constexpr size_t kMoveOverride = 86;
constexpr size_t kPanelEvents = 90;
constexpr size_t kUnitOffsets = 94;
constexpr size_t kStocker = 142;

void StepMotion(Machine& m) {
    Motion& mo = m.motion;
    if (!mo.active)
        return;
    ++mo.step;
    if (mo.step >= m.motionSteps) {
        // The last step assigns the target itself, so no rounding is left over: 0 to 100 in 3
        // steps gives 33, 66, 100.
        m.position = mo.to;
        mo.active = false;
        return;
    }
    for (size_t i = 0; i < m.position.size(); ++i) {
        // The difference of two 32-bit counts may need 33 bits.
        const int64_t span = static_cast<int64_t>(mo.to[i]) - mo.from[i];
        m.position[i] = static_cast<int32_t>(mo.from[i] + span * mo.step / m.motionSteps);
    }
}

void CountDownSkip(Machine& m) {
    if (!m.skipAfterCancel || m.state != kStateSkipping)
        return;
    // The state changes one tick after the count reaches 0: skipLeft 2 keeps kStateSkipping for
    // two ticks and leaves it on the third.
    if (m.skipLeft == 0) {
        m.state = m.stateAfterSkip;
        m.skipAfterCancel = false;
    } else {
        --m.skipLeft;
    }
}

bool Moving(const Machine& m) {
    return m.motion.active && !m.paused;
}

uint32_t Flags(const Machine& m) {
    uint32_t flags = (m.state & kStateMask) | (m.conditionBits & kConditionMask);
    if (m.paused)
        flags |= kPausedBit;
    if (Moving(m))
        flags |= kMovingBit;
    if (m.streamHeld > 0 || m.pending)
        flags |= kWorkingBit;
    return flags;
}

int16_t Feed(const Machine& m) {
    if (!Moving(m))
        return 0;
    const int64_t feed = static_cast<int64_t>(m.motion.speed) * m.moveOverride / 100;
    // The reply has 16 bits for the feed, so 30000 at 200 percent reports 32767, not a wrapped
    // 60000.
    return static_cast<int16_t>(std::clamp<int64_t>(feed, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

int32_t Spindle(const Machine& m) {
    if (!m.spindleRunning)
        return 0;
    return static_cast<int32_t>(static_cast<int64_t>(m.spindleSpeed) * m.spindleOverride / 100);
}

}  // namespace

void AdvanceOnStatus(Emulator& e, Machine& m) {
    if (!m.paused) {
        StepMotion(m);
        DrainStream(e, m, m.streamDrain);
    }
    // Outside the pause check, so a skip runs out even while the machine is paused.
    CountDownSkip(m);
}

void EncodeStatusReply(const Machine& m, uint32_t modeCode, uint8_t* out) {
    // Bytes that no field covers, such as 30 to 63, must read as 0.
    std::fill(out, out + kStatusReplySize, uint8_t{0});
    PutLE32(out + kFlags, Flags(m));
    PutLE32(out + kFirmError, static_cast<uint32_t>(m.firmError));
    const Counts p = ToSystem(m, modeCode, m.position);
    for (size_t i = 0; i < p.size(); ++i) {
        PutLE32(out + kPosition + 4 * i, static_cast<uint32_t>(p[i]));
    }
    PutLE16(out + kFeed, static_cast<uint16_t>(Feed(m)));
    PutLE32(out + kSpindle, static_cast<uint32_t>(Spindle(m)));
    for (size_t i = 0; i < m.ports.size(); ++i)
        PutLE16(out + kPorts + 2 * i, m.ports[i]);
    PutLE16(out + kSpindleOverride, m.spindleOverride);
    PutLE16(out + kCutOverride, m.cutOverride);
    PutLE16(out + kMoveOverride, m.moveOverride);
    PutLE32(out + kPanelEvents, m.panelEvents);
    for (size_t i = 0; i < m.unitOffsets.size(); ++i)
        PutLE32(out + kUnitOffsets + 4 * i, static_cast<uint32_t>(m.unitOffsets[i]));
    PutLE16(out + kStocker, static_cast<uint16_t>(m.stocker));
}

void StartMove(Machine& m, const Counts& target, int32_t speed) {
    // Starting from the current position lets a new move replace a running one without a jump.
    // Speed only feeds the reported feed rate; the duration is m.motionSteps ticks.
    m.motion = Motion{true, m.position, target, 0, speed};
}

void StopMove(Machine& m) {
    m.motion.active = false;
}

}  // namespace kt316emu
