#ifndef MACHINE_BASEPOINTVALUES_H
#define MACHINE_BASEPOINTVALUES_H

#include <array>

// Base-point values typed by the operator: the axes whose flag is set (bits 0 to 2 X, Y, Z,
// bits 3 to 5 A, B, C) take the new value, the others keep theirs.
inline void ApplyBasePointValues(std::array<double, 3>& xyz, std::array<double, 3>& abc,
                                 int axisFlags, const std::array<double, 6>& values) {
    double* const targets[] = {&xyz[0], &xyz[1], &xyz[2], &abc[0], &abc[1], &abc[2]};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (axisFlags & (1 << i)) {
            *targets[i] = values[i];
        }
    }
}

#endif
