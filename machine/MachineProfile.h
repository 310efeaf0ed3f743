#ifndef MACHINE_MACHINEPROFILE_H
#define MACHINE_MACHINEPROFILE_H

#include <array>

// The fields of the machine profile that the machine layer reads so far.

// One spindle unit of a machine-library file.
struct SpindleProfile {
    int nMinRev = 0;
    int nMaxRev = 50000;
    int nRevReso = 100;
};

// One rotary-axis unit of a machine-library file.
struct RotAxisProfile {
    double dResoCC = 0.001;  // degrees per machine count
};

class MachineProfile {
public:
    std::array<double, 3> vReso{0.01, 0.01, 0.01};       // display step of X, Y, Z
    std::array<double, 3> vResoCC{0.001, 0.001, 0.001};  // millimetres per count of X, Y, Z
    std::array<SpindleProfile, 4> spindleProfiles;
    std::array<RotAxisProfile, 4> rotAxisProfiles;
};

#endif
