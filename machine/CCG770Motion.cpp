/*
 * Moves the axes: positions in millimetres and degrees become counts, go out as move or jog
 * commands, and are followed by a wait or a short pause. Axes that must stay put are sent with the
 * raw counts of the last status reply, so a status query has to come just before those counts are
 * taken. A move to a stored position is split into steps that cross at Z 0, and the stop flag is
 * looked at between them.
 */
#include <cmath>

#include "machine/CCG770.h"
#include "machine/CountConversion.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "platform/Clock.h"

namespace {

constexpr int kMachineModeCode = 0;

// Speed words of the named-position moves.
constexpr int kPositionSpeed = 3000;
constexpr int kViewZSpeed = 1500;

constexpr int kJogSettleMs = 25;
constexpr int kRotarySettleMs = 200;

// Bits of axisFlags, which can be combined: X with Z is 1 + 4 = 5.
constexpr int kFlagX = 1 << 0;
constexpr int kFlagY = 1 << 1;
constexpr int kFlagZ = 1 << 2;
constexpr int kFlagA = 1 << 3;

// The rotary unit reports its offsets in 0.001 mm; tool lengths are kept in 0.001 mm too.
constexpr double kMicrometre = 0.001;

// Index of base point n in the settings' arrays.
std::size_t BasePoint(int n) {
    return static_cast<std::size_t>(n - 1);
}

// A refusal while the record shows the machine moving, paused or in error.
int MotionRefusal(const MachineStatus& s) {
    // Moving outranks paused, and paused outranks the error flag. kDone is 0, so callers can test
    // the result directly and pass on any refusal.
    if (s.moving) {
        return kRefusedMoving;
    }
    if (s.paused) {
        return kRefusedPaused;
    }
    if (s.stateFlags[kErrorFlag]) {
        return kRefusedError;
    }
    return kDone;
}

}  // namespace

std::optional<std::array<std::int32_t, 4>> CCG770::PositionCounts(double x, double y, double z,
                                                                  double a, int coordSys) const {
    if (!m_profile) {
        return std::nullopt;
    }
    // Native coordinates are coarser: one word stands for ten counts. With a resolution of 0.01 mm
    // the step handed to CountsOf becomes 0.1 mm. The factor applies to X, Y and Z only; A keeps
    // its own resolution.
    const double factor = coordSys == kNativeCoordinates ? 10.0 : 1.0;
    const Triple& reso = m_profile->vResoCC;
    const std::optional<std::int32_t> counts[] = {
        CountsOf(x, reso[0] * factor), CountsOf(y, reso[1] * factor), CountsOf(z, reso[2] * factor),
        CountsOf(a, m_profile->rotAxisProfiles[0].dResoCC)};
    std::array<std::int32_t, 4> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        // One axis that cannot be expressed rejects the whole position, so no command goes out
        // with a partly filled target.
        if (!counts[i]) {
            return std::nullopt;
        }
        words[i] = *counts[i];
    }
    return words;
}

// The exact counts of the last status reply (the record's millimetres lie on the display
// step and would move the axes by up to a step).
std::array<std::int32_t, 4> CCG770::ReplyCounts() const {
    std::array<std::int32_t, 4> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] = ToField(m_rawCounts[i], Rounding::TowardZero).value_or(0);
    }
    return counts;
}

int CCG770::SetAbsoluteMode(int absolute) {
    m_absoluteMode = absolute;
    return 0;
}

int CCG770::SetMoveSpeed(double mmPerMinute) {
    m_moveSpeed = mmPerMinute;
    return 0;
}

int CCG770::MoveAbsolute(double x, double y, double z, double a, double, double, int coordSys) {
    if (m_updateMode || m_moveInProgress) {
        return kRefused;
    }
    // The check uses a scratch record, so it works on a new answer and does not need m_status to
    // be set.
    MachineStatus scratch;
    if (QueryMachineStatus(&scratch) != kDone) {
        return kRefused;
    }
    if (const int refusal = MotionRefusal(scratch)) {
        return refusal;
    }
    const auto counts = PositionCounts(x, y, z, a, coordSys);
    if (!counts) {
        return kRefused;
    }
    const std::array<std::int32_t, 4>& c = *counts;
    // Stays set until MotionEnded returns, so a second MoveAbsolute arriving during the wait is
    // refused.
    m_moveInProgress = 1;
    m_panelBusy = true;
    const bool sent =
        Sent(slot::kMove, {c[0], c[1], c[2], c[3], TruncatedWord(m_moveSpeed), ModeCode(coordSys)});
    m_stop = 0;
    const bool done = sent && MotionEnded();
    m_moveInProgress = 0;
    m_panelBusy = false;
    return done ? kDone : kRefused;
}

int CCG770::JogTo(double x, double y, double z, double a, double, double) {
    if (m_updateMode || !m_status) {
        return kRefused;
    }
    if (const int refusal = MotionRefusal(*m_status)) {
        return refusal;
    }
    // Targets are held to X and Y at or above 0 and Z at or below 0: a jog to X -2, Z 3 goes to X
    // 0, Z 0. A is passed on unchanged.
    const auto counts = PositionCounts(x < 0.0 ? 0.0 : x, y < 0.0 ? 0.0 : y, z > 0.0 ? 0.0 : z, a,
                                       kMachineCoordinates);
    if (!counts) {
        return kRefused;
    }
    const std::array<std::int32_t, 4>& c = *counts;
    if (!Sent(slot::kJog, {c[0], c[1], c[2], c[3], TruncatedWord(m_moveSpeed), 0})) {
        return kRefused;
    }
    // A jog is not waited for to its end. After the pause one query refreshes m_status, and only a
    // missing answer turns the result into a refusal.
    platform::GetClock().SleepMs(kJogSettleMs);
    return QueryStatus(m_status, m_pollCoordSys) == kNoAnswer ? kRefused : kDone;
}

Triple CCG770::MoveOffsets() {
    Triple offsets{};
    // The caller must have checked m_settings, as it is used here without a test. Rotary offsets
    // apply only with the rotary axis in use, and the tool length is added to Z on top of them.
    if (m_settings->bUseRotAxis == 1) {
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            offsets[i] = m_unitOffsets[i] * kMicrometre;
        }
    }
    const int tool = GetCurrentTool();
    if (m_settings->bUseATC == 1 && tool >= 1 && tool <= MachineParam::kStockers) {
        // Tool 1 is at word 4, tool 2 at word 5 and so on. A stored 50000 adds 50 mm to Z. Tool
        // numbers outside 1 to kStockers add nothing, which also keeps the index inside the
        // stocker words.
        offsets[2] += m_params.usr5.words[static_cast<std::size_t>(3 + tool)] * kMicrometre;
    }
    return offsets;
}

bool CCG770::MoveStep(const std::array<std::int32_t, 4>& counts) {
    return Sent(slot::kMove,
                {counts[0], counts[1], counts[2], counts[3], kPositionSpeed, kMachineModeCode}) &&
           MotionEnded();
}

int CCG770::MoveToPosition(int positionType, int axisFlags) {
    if (m_updateMode || !m_settings) {
        return kRefused;
    }
    if (positionType == kViewPosition) {
        m_panelBusy = true;
        const bool done = Sent(slot::kMoveToView, {kPositionSpeed, kViewZSpeed}) && MotionEnded();
        m_panelBusy = false;
        return done ? kDone : kRefused;
    }
    const bool named = positionType == kNativeCoordinates || positionType == kCommonOffset ||
                       (positionType >= kFirstWorkOffset && positionType <= kLastWorkOffset);
    // An unknown position type counts as done and moves nothing. kMachineCoordinates passes with
    // all targets left at 0, the machine origin.
    if (!named && positionType != kMachineCoordinates) {
        return kDone;
    }
    Triple xyz{};
    double targetA = 0.0;
    if (named) {
        const Triple offsets = MoveOffsets();
        const MachineParam& s = *m_settings;
        const std::size_t n = BasePoint(positionType);
        const bool work = positionType >= kFirstWorkOffset;
        const std::size_t common = BasePoint(kCommonOffset);
        for (std::size_t i = 0; i < xyz.size(); ++i) {
            // Work offsets lie on top of the common offset: with a tool or unit offset of 0, a G54
            // X of 100 and a common X of 5, the target is 105. The native origin and the common
            // offset itself are used alone.
            xyz[i] =
                offsets[i] + s.vaBasePointXYZ[n][i] + (work ? s.vaBasePointXYZ[common][i] : 0.0);
        }
        targetA = s.vaBasePointABC[n][0] + (work ? s.vaBasePointABC[common][0] : 0.0);
    }

    const auto targetCounts = PositionCounts(xyz[0], xyz[1], xyz[2], targetA, kMachineCoordinates);
    if (!targetCounts) {
        return kRefused;
    }
    const std::array<std::int32_t, 4>& target = *targetCounts;
    m_panelBusy = true;
    MachineStatus scratch;
    if (QueryMachineStatus(&scratch) != kDone) {
        m_panelBusy = false;
        return kRefused;
    }
    // Must follow the query directly, because it reads the counts of the last reply.
    const std::array<std::int32_t, 4> current = ReplyCounts();
    m_stop = 0;
    bool done = true;
    // With Z alone there is no sideways travel, so Z goes straight to its target without the
    // detour over 0.
    if (axisFlags == kFlagZ) {
        done = MoveStep({current[0], current[1], target[2], current[3]});
    } else {
        const std::array<std::int32_t, 4> across = {axisFlags & kFlagX ? target[0] : current[0],
                                                    axisFlags & kFlagY ? target[1] : current[1], 0,
                                                    axisFlags & kFlagA ? target[3] : current[3]};
        // Z goes to 0 first, then the chosen axes cross, and Z descends last. For X with Z the
        // steps are: Z to 0, X to its target, Z to its target, with Y and A held. The first step
        // goes out even when Z is not among the flags, and Z then stays at 0.
        done = MoveStep({current[0], current[1], 0, current[3]});
        // A stop skips the steps still to come, but the result remains that of the last step sent.
        if (done && !m_stop) {
            done = MoveStep(across);
        }
        if (done && (axisFlags & kFlagZ) && !m_stop) {
            done = MoveStep({across[0], across[1], target[2], across[3]});
        }
    }
    m_panelBusy = false;
    return done ? kDone : kRefused;
}

// A's 0.1-degree grid in counts of the profile's rotary resolution; X, Y and Z keep the exact
// counts the machine reported.
int CCG770::RoundRotaryPosition() {
    if (!m_settings || !m_profile || m_settings->dwCommandSet != kNativeCommandSet) {
        return kDone;
    }
    MachineStatus scratch;
    if (QueryMachineStatus(&scratch) != kDone) {
        return kRefused;
    }
    double a = scratch.a;
    // Hundredths of a degree tell whether A is already on the grid: 12.30 gives 1230 and nothing
    // is sent, while 12.34 gives 1234 and goes on.
    const std::optional<std::int32_t> hundredths = ToField(a * 100.0, Rounding::TowardZero);
    if (!hundredths || *hundredths % 10 == 0) {
        return kDone;
    }
    // Half a grid step away from zero, then truncation, rounds to the nearest tenth on either side
    // of 0: 12.36 becomes 12.41 and then 12.4, and -12.36 becomes -12.4.
    a += a < 0.0 ? -0.05 : 0.05;
    const std::optional<std::int32_t> onGrid =
        CountsOf(std::trunc(a * 10.0) / 10.0, m_profile->rotAxisProfiles[0].dResoCC);
    if (!onGrid) {
        return kDone;
    }
    const std::array<std::int32_t, 4> c = ReplyCounts();
    m_panelBusy = true;
    bool done = Sent(slot::kJog, {c[0], c[1], c[2], *onGrid, TruncatedWord(m_moveSpeed), 0});
    if (done) {
        platform::GetClock().SleepMs(kRotarySettleMs);
        done = QueryStatus(m_status, m_pollCoordSys) != 3;
    }
    m_panelBusy = false;
    return done ? kDone : kRefused;
}
