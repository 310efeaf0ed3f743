#include "machine/BasePointValues.h"
#include "machine/CCG770.h"
#include "machine/CountConversion.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"

namespace {

// Units of the values request: 0.01 mm in native coordinates, else 0.001 mm; A in 0.01 degree.
constexpr double kNativeUnitsPerMm = 100.0;
constexpr double kUnitsPerMm = 1000.0;
constexpr double kAUnitsPerDegree = 100.0;
constexpr double kMicrometre = 0.001;

bool IsBasePoint(int coordSys) {
    return coordSys >= 1 && coordSys <= MachineParam::kBasePoints;
}

}  // namespace

int CCG770::SetBasePointHere(int coordSys, int axisFlags) {
    if (axisFlags == 0) {
        return kDone;
    }
    if (m_updateMode || !Sent(slot::kBasePointHere, {AxisMask(axisFlags), ModeCode(coordSys)})) {
        return kRefused;
    }
    return Reload();
}

int CCG770::SetOriginAtNextCoordinate(int coordSys, int axisFlags) {
    if (axisFlags == 0) {
        return kDone;
    }
    if (m_updateMode ||
        !Sent(slot::kOriginAtNextCoordinate, {AxisMask(axisFlags), ModeCode(coordSys)}) ||
        QueryStatus(m_status, m_pollCoordSys) == kNoAnswer) {
        return kRefused;
    }
    return Reload();
}

// The request carries all four values and no mask, so every word is built from the stored
// base point after the flagged values went in: the axes outside the flags go to the machine
// as it holds them. A value that gives no word is refused before anything is stored.
int CCG770::SetBasePointValues(int coordSys, int axisFlags, double x, double y, double z, double a,
                               double b, double c) {
    if (axisFlags == 0) {
        return 0;
    }
    if (m_updateMode || !m_settings || !IsBasePoint(coordSys)) {
        return kRefused;
    }
    Triple xyz = m_settings->vaBasePointXYZ[static_cast<std::size_t>(coordSys - 1)];
    Triple abc = m_settings->vaBasePointABC[static_cast<std::size_t>(coordSys - 1)];
    ApplyBasePointValues(xyz, abc, axisFlags, {x, y, z, a, b, c});
    const double unitsPerMm = coordSys == kNativeCoordinates ? kNativeUnitsPerMm : kUnitsPerMm;
    const auto word = [&](std::size_t axis) {
        return CountsOf(xyz[axis] - m_unitOffsets[axis] * kMicrometre, 1.0 / unitsPerMm);
    };
    const std::optional<std::int32_t> words[] = {word(0), word(1), word(2),
                                                 CountsOf(abc[0], 1.0 / kAUnitsPerDegree)};
    for (const std::optional<std::int32_t>& w : words) {
        if (!w) {
            return kRefused;
        }
    }
    m_settings->vaBasePointXYZ[static_cast<std::size_t>(coordSys - 1)] = xyz;
    m_settings->vaBasePointABC[static_cast<std::size_t>(coordSys - 1)] = abc;
    return Sent(slot::kBasePointValues,
                {*words[0], *words[1], *words[2], *words[3], ModeCode(coordSys)})
               ? kDone
               : kRefused;
}

void CCG770::GetCommonOffset(Triple& xyz, Triple& abc) {
    if (m_settings) {
        xyz = m_settings->vaBasePointXYZ[kCommonOffset - 1];
        abc = m_settings->vaBasePointABC[kCommonOffset - 1];
    }
}
