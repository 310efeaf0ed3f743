/*
 * Lays a user coordinate range onto the rectangle between P1 and P2. All state sits in one shared
 * record: ip_set stores the rectangle, scale_set stores the range or the factors, and both lead to
 * scale_recompute, which derives the factors and the window size that the mapping functions and
 * getters read. The factors start at 0, so scale_vector gives zero until scale_set or scale_off
 * has run, and ip_set has to come before them because they work from its spans.
 */
#include "native_scaling.h"

#include <cmath>

#include "line_types.h"
#include "numeric.h"
#include "params.h"

namespace tolvex {
namespace {

struct NativeScaling {
    int32_t p1x = 0;
    int32_t p1y = 0;
    int32_t p2x = 0;
    int32_t p2y = 0;
    int32_t span_x = 0;
    int32_t span_y = 0;
    float span_xf = 0.0f;
    float span_yf = 0.0f;
    float span_diagonal = 0.0f;
    bool on = false;
    int32_t explicitly_scaled = 0;
    uint8_t type = kScaleAnisotropic;
    float user_min_x = 0.0f;
    float user_min_y = 0.0f;
    float user_max_x = 0.0f;
    float user_max_y = 0.0f;
    // The minimum as it was asked for. scale_isotropic shifts user_min from this value each time,
    // so that repeated ip_set calls do not add one shift to another.
    float requested_min_x = 0.0f;
    float requested_min_y = 0.0f;
    float left = 0.0f;
    float bottom = 0.0f;
    float factor_x = 0.0f;
    float factor_y = 0.0f;
    float scale_x = 0.0f;
    float scale_y = 0.0f;
    float window_x = 0.0f;
    float window_y = 0.0f;
    float window_diagonal = 0.0f;
};
constinit NativeScaling scaling;

void window_from_span() {
    scaling.window_x = scaling.span_xf;
    scaling.window_y = scaling.span_yf;
    scaling.window_diagonal = scaling.span_diagonal;
}

// Uses the smaller of the two factors on both axes and shifts the minimum of the other axis to
// share out its spare room. With spans 1000 by 500 and a user range of 0..100 on both axes, sx is
// 10 and sy is 5, so scale_x becomes 5. With left at 0.5, user_min_x becomes (100 - 1000 / 5) *
// 0.5 = -50, which puts user 0 at 250 units from P1.
void scale_isotropic() {
    const float dx = scaling.user_max_x - scaling.requested_min_x;
    const float dy = scaling.user_max_y - scaling.requested_min_y;
    scaling.user_min_x = scaling.requested_min_x;
    scaling.user_min_y = scaling.requested_min_y;
    const float sx = scaling.span_xf / dx;
    const float sy = scaling.span_yf / dy;
    scaling.scale_x = sx;
    scaling.scale_y = sy;
    if (std::fabs(sx) <= std::fabs(sy)) {
        // Only the size is taken over; each axis keeps its own sign, so a reversed axis stays
        // reversed.
        scaling.scale_y = std::copysign(std::fabs(sx), sy);
        scaling.user_min_y =
            (dy - scaling.span_yf / scaling.scale_y) * scaling.bottom + scaling.user_min_y;
    } else {
        scaling.scale_x = std::copysign(std::fabs(sy), sx);
        scaling.user_min_x =
            (dx - scaling.span_xf / scaling.scale_x) * scaling.left + scaling.user_min_x;
    }
    // The window is the part that the user range covers, 500 by 500 in the example above, not the
    // whole span.
    scaling.window_x = scaling.scale_x * dx;
    scaling.window_y = scaling.scale_y * dy;
    scaling.window_diagonal =
        std::sqrt(scaling.window_x * scaling.window_x + scaling.window_y * scaling.window_y);
}

// Relies on spans that ip_set has made non-zero. An unknown type keeps the factors it finds.
void scale_recompute() {
    switch (scaling.type) {
        case kScaleAnisotropic:
            scaling.scale_x = scaling.span_xf / (scaling.user_max_x - scaling.user_min_x);
            scaling.scale_y = scaling.span_yf / (scaling.user_max_y - scaling.user_min_y);
            window_from_span();
            break;
        case kScaleIsotropic:
            scale_isotropic();
            break;
        case kScaleFactors:
            scaling.scale_x = scaling.factor_x;
            scaling.scale_y = scaling.factor_y;
            window_from_span();
            break;
        default:
            break;
    }
}

// P2 of the default scaling points; their P1 lies at 0.
void default_p2(int32_t* x, int32_t* y) {
    *x = param_get(PARAM_LIMIT_UPPER_X);
    *y = param_get(PARAM_LIMIT_UPPER_Y);
}

}  // namespace

void ip_set(int32_t p1x, int32_t p1y, int32_t p2x, int32_t p2y) {
    scaling.p1x = p1x;
    scaling.p1y = p1y;
    scaling.p2x = p2x;
    scaling.p2y = p2y;
    // In 64 bits: the corners may lie at the two ends of the int range.
    scaling.span_x = static_cast<int32_t>(static_cast<int64_t>(p2x) - p1x);
    // A span of 0 would make the factor 0. P2 moves along so that it still lies one span from P1.
    if (scaling.span_x == 0) {
        scaling.span_x = 1;
        scaling.p2x += 1;
    }
    scaling.span_y = static_cast<int32_t>(static_cast<int64_t>(p2y) - p1y);
    if (scaling.span_y == 0) {
        scaling.span_y = 1;
        scaling.p2y += 1;
    }
    scaling.span_xf = static_cast<float>(scaling.span_x);
    scaling.span_yf = static_cast<float>(scaling.span_y);
    scaling.span_diagonal =
        std::sqrt(scaling.span_xf * scaling.span_xf + scaling.span_yf * scaling.span_yf);
    // Comes before the recompute, which replaces this window when the scaling is isotropic.
    window_from_span();
    if (scale_active() != 0) {
        scale_recompute();
    }
    pattern_restart();
}

void ip_get(int32_t* p1x, int32_t* p1y, int32_t* p2x, int32_t* p2y) {
    *p1x = scaling.p1x;
    *p1y = scaling.p1y;
    *p2x = scaling.p2x;
    *p2y = scaling.p2y;
}

// Goes through ip_set, so an active scaling is laid onto the default rectangle at once.
void ip_set_defaults() {
    int32_t x = 0;
    int32_t y = 0;
    default_p2(&x, &y);
    ip_set(0, 0, x, y);
}

// Works from the limit parameters alone; the current P1 and P2 are neither read nor changed.
float ip_default_diagonal() {
    int32_t x = 0;
    int32_t y = 0;
    default_p2(&x, &y);
    return static_cast<float>(hypot2(static_cast<float>(x), static_cast<float>(y)));
}

bool scale_set(float a, float b, float c, float d, uint8_t type, float left, float bottom) {
    // The factors can be checked only after they are computed from the stored values, so the whole
    // record is saved first for a refusal.
    const NativeScaling before = scaling;
    scaling.type = type;
    scaling.on = true;
    scaling.explicitly_scaled = 1;
    switch (type) {
        // Isotropic scaling takes the same range as anisotropic, plus the two fractions.
        case kScaleIsotropic:
            scaling.left = left;
            scaling.bottom = bottom;
            [[fallthrough]];
        case kScaleAnisotropic:
            scaling.user_min_x = scaling.requested_min_x = a;
            scaling.user_min_y = scaling.requested_min_y = c;
            scaling.user_max_x = b;
            scaling.user_max_y = d;
            break;
        case kScaleFactors:
            scaling.user_min_x = a;
            scaling.factor_x = b;
            scaling.user_min_y = c;
            scaling.factor_y = d;
            break;
        default:
            break;
    }
    scale_recompute();
    // A zero or endless factor would put every point on one line, or nowhere.
    if (!std::isnormal(scaling.scale_x) || !std::isnormal(scaling.scale_y)) {
        scaling = before;
        return false;
    }
    return true;
}

// Factors of 1 matter even while scaling is off, because scale_vector multiplies without looking
// at the flag.
void scale_off() {
    scaling.user_min_x = static_cast<float>(scaling.p1x);
    scaling.user_min_y = static_cast<float>(scaling.p1y);
    scaling.user_max_x = static_cast<float>(scaling.p2x);
    scaling.user_max_y = static_cast<float>(scaling.p2y);
    scaling.scale_x = 1.0f;
    scaling.scale_y = 1.0f;
    scaling.on = false;
    scaling.explicitly_scaled = 0;
    window_from_span();
}

bool scale_on() {
    return scaling.on;
}

int scale_active() {
    return scaling.on && scaling.explicitly_scaled != 0 ? 1 : 0;
}

// With P1 x at 100, a user minimum of 0 and a factor of 20, x = 10 becomes 10 * 20 + 100 = 300.
void user_to_plotter(float* x, float* y) {
    if (!scaling.on) {
        return;
    }
    *x = (*x - scaling.user_min_x) * scaling.scale_x + static_cast<float>(scaling.p1x);
    *y = (*y - scaling.user_min_y) * scaling.scale_y + static_cast<float>(scaling.p1y);
}

// A vector has no position, so neither the user minimum nor P1 enters.
void scale_vector(float* x, float* y) {
    *x *= scaling.scale_x;
    *y *= scaling.scale_y;
}

float scale_x() {
    return scaling.scale_x;
}

float scale_y() {
    return scaling.scale_y;
}

float window_size_x() {
    return scaling.window_x;
}

float window_size_y() {
    return scaling.window_y;
}

float window_diagonal() {
    return scaling.window_diagonal;
}

}  // namespace tolvex
