#ifndef MACHINE_BASEPOINTVALUES_H
#define MACHINE_BASEPOINTVALUES_H

#include <array>

#include "machine/MachineParam.h"

// Base-point values typed by the operator into the settings: the axes whose flag is set (bits
// 0 to 2 X, Y, Z, bits 3 to 5 A, B, C) take the new value, the others keep theirs. False for a
// coordinate system without a base point.
inline bool StoreBasePointValues(MachineParam& settings, int coordSys, int axisFlags,
                                 const std::array<double, 6>& values) {
    if (coordSys < 1 || coordSys > MachineParam::kBasePoints) {
        return false;
    }
    const auto index = static_cast<std::size_t>(coordSys - 1);
    auto& xyz = settings.vaBasePointXYZ[index];
    auto& abc = settings.vaBasePointABC[index];
    double* const targets[] = {&xyz[0], &xyz[1], &xyz[2], &abc[0], &abc[1], &abc[2]};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (axisFlags & (1 << i)) {
            *targets[i] = values[i];
        }
    }
    return true;
}

#endif
