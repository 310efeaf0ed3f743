/*
 * Tracks the spindle state and the feed and rapid settings, and turns changes into records,
 * parameter updates and move-layer speeds. An S word is brought to rpm and handed to
 * spindle_set_speed, which sends it at once only while the spindle runs; otherwise it waits for
 * spindle_switch. An F word replaces the feed base and runs nc_feed, which is capped by the Z
 * travel speed that nc_rapid sets, so a changed rapid reaches the feed only at the next nc_feed.
 */
#include "spindle_feed.h"

#include <array>

#include "move_layer.h"
#include "numeric.h"
#include "params.h"
#include "records.h"

namespace tolvex {
namespace {

constexpr int32_t kSpeedRecordNumber = 3;

constexpr int32_t kSpindleMin = 100;
constexpr int32_t kSpindleMax = 1000000;

// Speed codes 40-82: the R20 preferred numbers from 100 to 12500 rpm, one step per code.
constexpr int32_t kFirstSpeedCode = 40;
constexpr int32_t kLastSpeedCode = 82;
constexpr std::array<int32_t, 20> kR20Steps = {100, 112, 125, 140, 160, 180, 200, 224, 250, 280,
                                               315, 355, 400, 450, 500, 560, 630, 710, 800, 900};

constexpr auto make_speed_codes() {
    std::array<int32_t, kLastSpeedCode - kFirstSpeedCode + 1> table{};
    for (size_t i = 0; i < table.size(); ++i) {
        int32_t decade = 1;
        for (size_t d = 0; d < i / kR20Steps.size(); ++d) {
            decade *= 10;
        }
        // Code 81 is index 41: 41 / 20 = 2 gives decade 100 and 41 % 20 = 1 picks 112, so 11200
        // rpm.
        table[i] = kR20Steps[i % kR20Steps.size()] * decade;
    }
    return table;
}
constexpr auto kSpeedCodes = make_speed_codes();
static_assert(kSpeedCodes[60 - kFirstSpeedCode] == 1000);
static_assert(kSpeedCodes[81 - kFirstSpeedCode] == 11200);
static_assert(kSpeedCodes.back() == 12500);

template <typename T>
T held(T v, T low, T high) {
    return v < low ? low : v > high ? high : v;
}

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
    // With spindle control disabled even on = 1 falls through to the off path below.
    if (spindle.enabled != 0 && on == 1) {
        if (spindle.running != 0 || spindle.permission != 1) {
            return;
        }
        // A refused start is dropped, not remembered: allowing starts later does not switch the
        // spindle on.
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

void spindle_set_speed(int32_t rpm) {
    const int32_t speed = held(rpm, kSpindleMin, kSpindleMax);
    // With spindle control off no speed command may start the spindle.
    if (spindle.enabled != 0 && spindle.running != 0 && speed != spindle.speed) {
        record_spindle(speed);
        param_set(PARAM_SPINDLE_SPEED, speed);
    }
    // Stored even when nothing was sent, so the next switch-on uses it.
    spindle.speed = speed;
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
    // Derived from the speed just read, so it must follow that line; the reset adopts this state
    // without sending a record.
    spindle.running = spindle.speed != 0 ? 1 : 0;
    spindle.permission = 1;
    spindle.start_allowed = 1;
}

void spindle_enable_notify(int32_t, int32_t value) {
    spindle.enabled = value == 0 ? 1 : 0;
}

void nc_spindle_word(const nc_block& block) {
    if (!block.has(kWordS)) {
        return;
    }
    // Wide enough that rounding the largest S word cannot overflow.
    int64_t v = block.s;
    if (v < kSpindleMin) {
        // S30 is held to code 40 and gives 100 rpm, S60 gives 1000, and S90 is held to code 82 and
        // gives 12500.
        v = kSpeedCodes[held<int64_t>(v, kFirstSpeedCode, kLastSpeedCode) - kFirstSpeedCode];
    }
    // Table speeds are rounded too: code 41 (112 rpm) becomes 100 and code 44 (160 rpm) becomes
    // 200.
    v = (v + 50) / 100 * 100;
    spindle_set_speed(static_cast<int32_t>(held<int64_t>(v, kSpindleMin, kSpindleMax)));
}

void nc_feed_word(const nc_block& block) {
    if (!block.has(kWordF)) {
        return;
    }
    feeds.feed_base = block.f;
    nc_feed();
    nc_emit_force(kForceZSpeed);
}

void feed_setup(float base, int32_t maximum, int32_t override_percent) {
    feeds.feed_base = base;
    feeds.feed_maximum = maximum;
    feeds.feed_override = override_percent;
}

void nc_feed() {
    double feed = feeds.feed_override * static_cast<double>(feeds.feed_base) * 0.01;
    const int32_t rapid = move_speed_z_travel();
    // The lower limit wins. Until feed_setup has given a maximum it is 0, which cuts every
    // positive feed.
    const int32_t cap = rapid < feeds.feed_maximum ? rapid : feeds.feed_maximum;
    if (feed > cap) {
        feed = cap;
    } else if (!(feed * 1000.0 >= 1.0)) {
        // The smallest feed that still records as 1 after the factor 1000; the negated test also
        // brings a NaN here.
        feed = 0.001;
    }
    // The move layer gets whole mm/min while the record keeps thousandths: 12.5 is set as 12 and
    // recorded as 12500.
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
        // The floor is 1 rather than the feed's 0.001, so that truncation to whole mm/min cannot
        // turn a small rapid into 0.
        rapid = 1.0;
    }
    move_speed_set_z_travel(truncate_i32(rapid));
    record_value(kSpeedRecordNumber, truncate_i32(rapid * 1000.0));
}

}  // namespace tolvex
