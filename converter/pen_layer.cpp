#include "pen_layer.h"

#include <array>

#include "labels.h"
#include "line_types.h"
#include "move_layer.h"
#include "numeric.h"
#include "offsets.h"
#include "polygons.h"

namespace tolvex {
namespace {

struct PenState {
    std::array<float, kAxisCount> position{};
    std::array<int32_t, kAxisCount> target{};  // the last targets, truncated toward zero
    uint8_t pen = kPenUp;
    uint8_t relative = 0;
};
constinit PenState pens;

void set_axis(int axis, float value) {
    pens.position[axis] = value;
    pens.target[axis] = truncate_i32(value);
}

// The target of a relative move; a sum outside the 23-bit range is held at its end.
float relative_target(int axis, float value) {
    if (pens.relative == 0) {
        return value;
    }
    const float sum = pens.position[axis] + value;
    if (fits_bits(sum, 23)) {
        return sum;
    }
    return sum >= 0.0f ? 8388607.0f : -8388608.0f;
}

// Makes the target the pen's position and returns it, truncated toward zero, in machine
// coordinates.
int32_t machine_target(int axis, float value) {
    set_axis(axis, value);
    return to_machine(axis, pens.target[axis]);
}

// The native move to an absolute point: into the polygon buffer while recording, dashed while a
// line type is on and the pen is not up, else the plain move.
void native_move(float x, float y) {
    if (poly_recording()) {
        pen_polygon_point(x, y);
    } else if (line_type_on() != 0 && pens.pen != kPenUp) {
        dashed_move(x, y);
    } else {
        pen_move(x, y, pens.pen);
    }
}

}  // namespace

void pen_state_set(uint8_t pen) {
    pens.pen = pen;
}

void pen_relative_set(uint8_t relative) {
    pens.relative = relative;
}

uint8_t pen_relative_get() {
    return pens.relative;
}

void pen_get_xy(float* x, float* y) {
    *x = pens.position[kAxisX];
    *y = pens.position[kAxisY];
}

Point pen_point() {
    return {pens.position[kAxisX], pens.position[kAxisY]};
}

float pen_get_z() {
    return pens.position[kAxisZ];
}

float pen_get_a() {
    return pens.position[kAxisA];
}

void pen_set_xy(float x, float y) {
    set_axis(kAxisX, x);
    set_axis(kAxisY, y);
    label_cr_clear();
}

void pen_set_z(float z) {
    set_axis(kAxisZ, z);
}

void pen_set_a(float a) {
    set_axis(kAxisA, a);
}

void pen_move(float x, float y, uint8_t pen) {
    const int32_t mx = machine_target(kAxisX, x);
    const int32_t my = machine_target(kAxisY, y);
    move_mode_override_set(pen != kPenUp ? kModeFeed : kModeTravel);
    move_xy(mx, my, pen);
}

void pen_move_to(float x, float y) {
    native_move(relative_target(kAxisX, x), relative_target(kAxisY, y));
}

void pen_polygon_point(float x, float y) {
    poly_add_point(x, y, pens.pen);
    // A point that did not fit ended the recording, which took the pen back to the start.
    if (poly_recording()) {
        pen_set_xy(x, y);
    }
}

void pen_move_to_plain(float x, float y) {
    pen_move(relative_target(kAxisX, x), relative_target(kAxisY, y), pens.pen);
}

void pen_reapply() {
    native_move(pens.position[kAxisX], pens.position[kAxisY]);
}

void pen_move3_to(float x, float y, float z) {
    pen_move3(relative_target(kAxisX, x), relative_target(kAxisY, y), relative_target(kAxisZ, z));
}

void pen_move4_to(float x, float y, float z, float a) {
    pen_move4(relative_target(kAxisX, x), relative_target(kAxisY, y), relative_target(kAxisZ, z),
              relative_target(kAxisA, a));
}

void pen_move3(float x, float y, float z) {
    const int32_t mx = machine_target(kAxisX, x);
    const int32_t my = machine_target(kAxisY, y);
    const int32_t mz = machine_target(kAxisZ, z);
    move_xyz(mx, my, mz);
    move_mode_override_set(kNoModeOverride);
}

void pen_move4(float x, float y, float z, float a) {
    const int32_t mx = machine_target(kAxisX, x);
    const int32_t my = machine_target(kAxisY, y);
    const int32_t mz = machine_target(kAxisZ, z);
    const int32_t ma = machine_target(kAxisA, a);
    move_xyza(mx, my, mz, ma);
    move_mode_override_set(kNoModeOverride);
}

}  // namespace tolvex
