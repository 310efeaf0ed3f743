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

class MachineProfile {
public:
    std::array<SpindleProfile, 4> spindleProfiles;
};

#endif
