#ifndef MACHINE_RECORDTYPES_H
#define MACHINE_RECORDTYPES_H

#include <array>

// Small value types shared by the settings record, the machine profile and their files.

// An X, Y, Z (or A, B, C) triple.
using Triple = std::array<double, 3>;

// A screen position in pixels.
struct IntPair {
    int x = 0;
    int y = 0;
    bool operator==(const IntPair&) const = default;
};

#endif
