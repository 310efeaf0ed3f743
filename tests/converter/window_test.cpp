// The plotting window: corners in any order, every side held to the work-area limits.
#include <gtest/gtest.h>

#include "move_layer.h"
#include "offsets.h"
#include "params.h"
#include "window.h"

namespace {

using namespace tolvex;

class PlottingWindow : public testing::Test {
protected:
    void SetUp() override {
        // Hard limits X/Y -100000..200000, Z -50000..50000, A -3600..3600 around the origin.
        param_set(PARAM_LIMIT_LOWER_X, -100000);
        param_set(PARAM_LIMIT_LOWER_Y, -100000);
        param_set(PARAM_LIMIT_LOWER_Z, -50000);
        param_set(PARAM_LIMIT_LOWER_A, -3600);
        param_set(PARAM_LIMIT_UPPER_X, 200000);
        param_set(PARAM_LIMIT_UPPER_Y, 200000);
        param_set(PARAM_LIMIT_UPPER_Z, 50000);
        param_set(PARAM_LIMIT_UPPER_A, 3600);
        // Must follow the parameters: it works the limits out from them and also resets the
        // window, so each test starts with the widest one.
        machine_limits();
        ox_ = origin_get(kAxisX);
        oy_ = origin_get(kAxisY);
        oz_ = origin_get(kAxisZ);
    }
    // The origin on X, Y and Z. Limits and window sides are measured from it, so the tests
    // subtract it from machine positions.
    int32_t ox_ = 0, oy_ = 0, oz_ = 0;
};

// A limit is the parameter less the origin: with an origin of 5000, a lower limit of -100000 would
// read -105000.
TEST_F(PlottingWindow, LimitsFollowTheOrigin) {
    EXPECT_EQ(-100000 - ox_, limit_low(kAxisX));
    EXPECT_EQ(200000 - oy_, limit_high(kAxisY));
}

struct WindowCase {
    int32_t x1, y1, x2, y2;
    int32_t x_min, y_min, x_max, y_max;  // before the origin is taken off the limits
    // A set flag means that this side is expected at its limit; the number given for the side
    // above is then ignored, and the rows put 0 there.
    bool x_min_limit, y_min_limit, x_max_limit, y_max_limit;
};

TEST_F(PlottingWindow, CornersAreOrderedAndHeld) {
    // X and Y are ordered separately: the second row has its smaller X in the first corner and its
    // smaller Y in the second. 900000000 is far beyond the limits.
    const WindowCase cases[] = {
        // Corners in any order.
        {1000, 2000, -3000, -4000, -3000, -4000, 1000, 2000, false, false, false, false},
        // Wider than the work area: the limits themselves.
        {-900000000, 900000000, 900000000, -900000000, 0, 0, 0, 0, true, true, true, true},
        // Only the upper right beyond the limits.
        {0, 0, 900000000, 900000000, 0, 0, 0, 0, false, false, true, true},
    };
    for (const WindowCase& c : cases) {
        window_set(c.x1, c.y1, c.x2, c.y2);
        int32_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
        window_get(&x_min, &y_min, &x_max, &y_max);
        EXPECT_EQ(c.x_min_limit ? limit_low(kAxisX) : c.x_min, x_min) << c.x1;
        EXPECT_EQ(c.y_min_limit ? limit_low(kAxisY) : c.y_min, y_min) << c.x1;
        EXPECT_EQ(c.x_max_limit ? limit_high(kAxisX) : c.x_max, x_max) << c.x1;
        EXPECT_EQ(c.y_max_limit ? limit_high(kAxisY) : c.y_max, y_max) << c.x1;
    }
}

TEST_F(PlottingWindow, ZRangeIsOrderedAndHeld) {
    // The upper end is passed first, so the two must be swapped. Subtracting the origin places it
    // at machine position 40000, inside the limit of 50000, so it is kept; the other end is held
    // at -50000.
    window_set_z(40000 - oz_, -90000000);
    int32_t z_min = 0, z_max = 0;
    window_get_z(&z_min, &z_max);
    EXPECT_EQ(-50000 - oz_, z_min);
    EXPECT_EQ(40000 - oz_, z_max);
}

TEST_F(PlottingWindow, RecomputedLimitsResetTheWindow) {
    // A window much smaller than the work area, so that a side left unreset would differ from its
    // limit.
    window_set(0, 0, 10, 10);
    machine_limits();
    int32_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    window_get(&x_min, &y_min, &x_max, &y_max);
    EXPECT_EQ(limit_low(kAxisX), x_min);
    EXPECT_EQ(limit_high(kAxisY), y_max);
}

}  // namespace
