// The coordinate mode of the native pen commands, which the figures hand back to the pen
// layer when they have drawn in absolute mode.
#pragma once

#include <cstdint>

namespace tolvex {

inline constexpr uint8_t kCoordAbsolute = 0x00;
inline constexpr uint8_t kCoordRelative = 0xFF;

uint8_t native_coord_mode();
void native_coord_mode_set(uint8_t mode);

}  // namespace tolvex
