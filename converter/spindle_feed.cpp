#include "spindle_feed.h"

#include "move_layer.h"
#include "numeric.h"
#include "params.h"
#include "records.h"

namespace tolvex {
namespace {

constexpr int32_t kSpeedRecordNumber = 3;

struct SpindleState {
    int32_t speed = 0;  // rpm
    int32_t enabled = 1;
    int32_t running = 0;
    int32_t permission = 1;
    int32_t start_allowed = 1;
};
constinit SpindleState spindle;

struct FeedState {
    float feed_base = 0.0f;  // mm/min
    int32_t feed_maximum = 0;
    int32_t feed_override = 100;
    int32_t rapid_base = 0;
    int32_t rapid_override = 100;
};
constinit FeedState feeds;

}  // namespace

void spindle_switch(int32_t on) {
    if (spindle.enabled != 0 && on == 1) {
        if (spindle.running != 0 || spindle.permission != 1) {
            return;
        }
        if (spindle.start_allowed != 0) {
            record_spindle(spindle.speed);
            param_set(PARAM_SPINDLE_SPEED, spindle.speed);
            spindle.running = 1;
        }
        return;
    }
    if (spindle.running != 0) {
        record_spindle(0);
    }
    spindle.running = 0;
    param_set(PARAM_SPINDLE_SPEED, 0);
}

void spindle_allow_start(bool allowed) {
    spindle.start_allowed = allowed ? 1 : 0;
}

void spindle_permission_set(int32_t permission) {
    spindle.permission = permission;
}

void spindle_reset() {
    spindle.speed = param_get(PARAM_SPINDLE_SPEED);
    spindle.enabled = param_get(PARAM_SPINDLE_CONTROL_OFF) == 0 ? 1 : 0;
    spindle.running = spindle.speed != 0 ? 1 : 0;
    spindle.permission = 1;
    spindle.start_allowed = 1;
}

void spindle_enable_notify(int32_t, int32_t value) {
    spindle.enabled = value == 0 ? 1 : 0;
}

void feed_setup(float base, int32_t maximum, int32_t override_percent) {
    feeds.feed_base = base;
    feeds.feed_maximum = maximum;
    feeds.feed_override = override_percent;
}

void nc_feed() {
    double feed = feeds.feed_override * static_cast<double>(feeds.feed_base) * 0.01;
    const int32_t rapid = move_speed_z_travel();
    const int32_t cap = rapid < feeds.feed_maximum ? rapid : feeds.feed_maximum;
    if (feed > cap) {
        feed = cap;
    } else if (!(feed * 1000.0 >= 1.0)) {
        feed = 0.001;
    }
    move_speed_set_z(truncate_i32(feed));
    record_value(kSpeedRecordNumber, truncate_i32(feed * 1000.0));
}

void rapid_setup(int32_t base, int32_t override_percent) {
    feeds.rapid_base = base;
    feeds.rapid_override = override_percent;
}

void nc_rapid() {
    double rapid = feeds.rapid_override * static_cast<double>(feeds.rapid_base) * 0.01;
    const int32_t travel = move_speed_z_travel();
    if (travel < rapid) {
        rapid = travel;
    } else if (rapid < 1.0) {
        rapid = 1.0;
    }
    move_speed_set_z_travel(truncate_i32(rapid));
    record_value(kSpeedRecordNumber, truncate_i32(rapid * 1000.0));
}

}  // namespace tolvex
