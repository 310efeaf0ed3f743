// Reading the converter's motion texts back: the machine position they lead to.
#pragma once

#include <array>
#include <optional>
#include <string>

// Machine X, Y, Z (thousandths of a millimetre) as a run of motion texts leaves them.
struct MachinePosition {
    std::array<long, 3> axis{};  // X, Y, Z

    // Applies one "!ZE" text (with or without the "G53" prefix); false for any other text.
    bool apply(const std::string& text);
};

// The axis letters of a plane as the expected files name them: "XY", "ZX" or "YZ" (first and
// second axis index), or nothing for any other name.
std::optional<std::array<int, 2>> plane_axes(const std::string& name);
