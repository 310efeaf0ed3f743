/*
 * Holds one scaling centre and one factor in static state, which the per-axis calls feed into
 * nc_scale_about; nc_scale_value multiplies alone, with neither centre nor range clamp.
 */
#include "scaling.h"

#include "numeric.h"

namespace tolvex {
namespace {

constexpr float kFactorMin = 0.00001f;
constexpr float kFactorMax = 999.999f;

struct ScalingState {
    float centre_x = 0.0f;
    float centre_y = 0.0f;
    float centre_z = 0.0f;
    float factor = 1.0f;
};
constinit ScalingState scaling;

}  // namespace

void nc_scale_set(float cx, float cy, float cz, float factor) {
    scaling.centre_x = cx;
    scaling.centre_y = cy;
    scaling.centre_z = cz;
    // A zero or negative factor becomes 0.00001, so scaling never mirrors a move.
    scaling.factor = factor < kFactorMin ? kFactorMin : factor > kFactorMax ? kFactorMax : factor;
}

float nc_scale_about(float c, float v) {
    // Centre 100, value 300 and factor 0.5 give 200 x 0.5 + 100 = 200.
    const float scaled = (v - c) * scaling.factor + c;
    // Held to the 23-bit range, as increments added to the position are.
    if (fits_bits(scaled, 23)) {
        return scaled;
    }
    return scaled >= 0.0f ? 8388607.0f : -8388608.0f;
}

float nc_scale_point_x(float v) {
    return nc_scale_about(scaling.centre_x, v);
}

float nc_scale_point_y(float v) {
    return nc_scale_about(scaling.centre_y, v);
}

float nc_scale_point_z(float v) {
    return nc_scale_about(scaling.centre_z, v);
}

float nc_scale_value(float v) {
    return v * scaling.factor;
}

}  // namespace tolvex
