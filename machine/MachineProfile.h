#ifndef MACHINE_MACHINEPROFILE_H
#define MACHINE_MACHINEPROFILE_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "machine/RecordTypes.h"

// A minimum and a maximum triple (X, Y, Z) and a valid flag.
struct AxisRange {
    Triple min;
    Triple max;
    int valid;

    // A fresh range for v: minimum v, maximum -v, not valid.
    explicit AxisRange(double v) : min{v, v, v}, max{-v, -v, -v}, valid(0) {}
    AxisRange(const Triple& lo, const Triple& hi) : min(lo), max(hi), valid(1) {}
    bool operator==(const AxisRange&) const = default;
};

struct SpindleProfile {
    std::string szName = "HSU-12T";
    int bCtrlRev = 1;
    int nMinRev = 0;
    int nMaxRev = 50000;
    int nRevReso = 100;
    double dMinShankDiameter = 0.1;
    double dMaxShankDiameter = 10.0;
    bool operator==(const SpindleProfile&) const = default;
};

struct RotAxisProfile {
    std::string szName = "KRU-12";
    uint32_t dwAxis = 8;  // bit 3 A, bit 4 B, bit 5 C
    double dAreaMin = 0.0;
    double dAreaMax = 360.0;
    double dReso = 0.01;
    double dResoCC = 0.001;
    double dMinSpeed = 0.5;
    double dMaxSpeed = 25.0;
    bool operator==(const RotAxisProfile&) const = default;
};

struct AtcProfile {
    std::string szName = "BQA-12";
    int nStock = 4;
    bool operator==(const AtcProfile&) const = default;
};

struct TableProfile {
    std::string szName = "Standard";
    bool operator==(const TableProfile&) const = default;
};

// The fixed data of a machine model, read from a machine-library file (*.mcn), never written.
// Lengths in millimetres, speeds in mm/min, accelerations in G.
class MachineProfile {
public:
    static constexpr int kUnits = 4;
    static constexpr int kTables = 2;

    std::string szName = "KT-316";
    uint32_t dwCommandSet = 1;
    AxisRange area{{-650.0, -400.0, -155.0}, {650.0, 400.0, 155.0}};  // vAreaMin, vAreaMax
    Triple vReso{0.01, 0.01, 0.01};
    Triple vResoCC{0.001, 0.001, 0.001};
    AxisRange speed{{6.0, 6.0, 6.0}, {5100.0, 5100.0, 1800.0}};  // vMinSpeed, vMaxSpeed
    double dMinAccel = 0.1;
    double dMaxAccel = 0.1;
    double dAccelReso = 0.1;
    int bDriver = 1;
    int bZ0Sensor = 1;
    int bCoolant = 0;
    int bAir = 0;
    int bCompLength = 1;
    int bFirmUpdate = 1;
    int bBootUpdate = 1;
    // Unit counts, held in 0..kUnits when read.
    int nSpindle = 1;
    int nRotAxis = 1;
    int nATC = 1;
    std::array<SpindleProfile, kUnits> spindleProfiles;
    std::array<RotAxisProfile, kUnits> rotAxisProfiles;
    std::array<AtcProfile, kUnits> atcProfiles;
    std::array<TableProfile, kTables> tableProfiles;

    bool operator==(const MachineProfile&) const = default;

    // The spindle unit of a settings index, held inside the four entries.
    const SpindleProfile& Spindle(int index) const {
        return spindleProfiles[static_cast<std::size_t>(std::clamp(index, 0, kUnits - 1))];
    }
};

#endif
