/*
 * Holds a single mode byte, absolute at start; the setter stores any value.
 */
#include "native_pen.h"

namespace tolvex {
namespace {

constinit uint8_t coord_mode = kCoordAbsolute;

}  // namespace

uint8_t native_coord_mode() {
    return coord_mode;
}

void native_coord_mode_set(uint8_t mode) {
    coord_mode = mode;
}

}  // namespace tolvex
