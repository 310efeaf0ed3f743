/*
 * Keeps the line and fill styles that "FT", "PT" and "LT" set and passes them on to the polygon
 * and line type layers. The state in styles remembers what was last given, so a command with fewer
 * values can fall back on it. Default spacing is worked out from P1 and P2 when fill_defaults
 * runs, so those points must be set by then.
 */
#include "plotter_styles.h"

#include <array>
#include <cmath>

#include "error_codes.h"
#include "line_types.h"
#include "native_numbers.h"
#include "native_scaling.h"
#include "polygons.h"

namespace tolvex {
namespace {

constexpr float kNativeUnit = 10.0f;
// Library units of thickness per unit of "PT" width: the default width 0.3 gives 150, and the
// widest, 5, gives 2500.
constexpr float kThicknessPerWidth = 50.0f * kNativeUnit;
constexpr float kDefaultWidth = 0.3f;
constexpr float kThinnest = 0.1f;
constexpr float kThickest = 5.0f;
constexpr int32_t kLineTypeAgain = 99;
constexpr int32_t kLastPattern = 8;
constexpr float kDefaultPercent = 1.5f;

struct StyleState {
    float thickness = 0.0f;
    float fill_spacing = 0.0f;  // as the last "FT" gave it, library units
    float fill_angle = 0.0f;
    // Set once "LT" has chosen a type. It lets 99 switch that type back on after a plain "LT"
    // switched it off.
    bool line_selected = false;
    uint8_t line_mode = kLengthPercent;
    float line_length = 0.0f;
};
constinit StyleState styles;

// The distance from P1 to P2: (0, 0) and (3000, 4000) give 5000, which makes the default fill
// spacing 50.
float p1_p2_diagonal() {
    int32_t p1x = 0;
    int32_t p1y = 0;
    int32_t p2x = 0;
    int32_t p2y = 0;
    ip_get(&p1x, &p1y, &p2x, &p2y);
    const auto dx = static_cast<float>(static_cast<int64_t>(p2x) - p1x);
    const auto dy = static_cast<float>(static_cast<int64_t>(p2y) - p1y);
    return std::sqrt(dx * dx + dy * dy);
}

// Kept here as well as sent on, because "FT" with a spacing of 0 needs the value later.
void thickness_set(float thickness) {
    styles.thickness = thickness;
    fill_thickness_set(thickness);
}

void remembered_apply() {
    line_length_set(styles.line_mode, styles.line_length);
    // The pattern starts afresh, so no part of it is drawn at the old length.
    pattern_restart();
}

// The length of "LT" in the unit of its mode: an absolute length is millimetres, which the
// pattern keeps in tenths of hundredths (10 per plotter unit); a percentage of the diagonal is
// taken as it is written, as the plotter language reads it.
float line_length_for(uint8_t mode, float value) {
    return mode == kLengthAbsolute ? value * kNativeUnit : value;
}

}  // namespace

void fill_defaults() {
    thickness_set(kThicknessPerWidth * kDefaultWidth);
    styles.fill_spacing = 0.01f * p1_p2_diagonal();
    styles.fill_angle = 0.0f;
    fill_type_set(kFillSolid, styles.fill_spacing, styles.fill_angle);
}

void line_type_defaults() {
    // The type is switched off but still set to 1 with a length of 1.5 per cent, so the layer
    // holds known values while lines are drawn solid.
    line_type_on_set(0);
    styles.line_selected = false;
    line_type_set(1);
    styles.line_mode = kLengthPercent;
    styles.line_length = kDefaultPercent;
    remembered_apply();
}

void patterns_reset() {
    for (int n = 1; n <= kPatternCount; ++n) {
        pattern_reset(n);
    }
}

// Only remembers the values; they reach the line type layer the next time remembered_apply runs.
void line_remembered_set(uint8_t mode, float length) {
    styles.line_mode = mode;
    styles.line_length = length;
}

int plotter_ft() {
    std::array<int32_t, 1> type{};
    const int count = tql_read_int1(type);
    if (count == kRangeError) {
        return 0;
    }
    if (count == 0) {
        fill_defaults();
        return 0;
    }
    std::array<float, 2> v{};
    const int given = tql_read_reals(v);
    if (given == kRangeError) {
        return 0;
    }
    // Values left out come from the last "FT", so "FT" with a type alone keeps both spacing and
    // angle.
    const float spacing = given >= 1 ? v[0] * kNativeUnit : styles.fill_spacing;
    const float angle = given >= 2 ? v[1] : styles.fill_angle;
    if (type[0] < kFillSolid || type[0] > kFillSolidOneWayAlike || spacing < 0.0f) {
        return kNativeErrorRange;
    }
    // Stored as given, 0 included, so that a later "FT" without a spacing uses the thickness in
    // force at that time and not today's.
    styles.fill_spacing = spacing;
    styles.fill_angle = angle;
    fill_type_set(static_cast<uint8_t>(type[0]), spacing == 0.0f ? styles.thickness : spacing,
                  angle);
    return 0;
}

int plotter_pt() {
    std::array<float, 1> w{};
    const int count = tql_read_reals(w);
    if (count == kRangeError) {
        return 0;
    }
    if (count == 0) {
        thickness_set(kThicknessPerWidth * kDefaultWidth);
        return 0;
    }
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(w[0] >= kThinnest && w[0] <= kThickest)) {
        return kNativeErrorRange;
    }
    thickness_set(kThicknessPerWidth * w[0]);
    return 0;
}

int plotter_lt() {
    std::array<int32_t, 1> n{};
    const int count = tql_read_int1(n);
    if (count == kRangeError) {
        return 0;
    }
    if (count == 0) {
        // A first plain "LT" switches the pattern off but leaves it selected, so 99 can restore
        // it; a second one, with the pattern already off, forgets the selection.
        if (line_type_on() != 0) {
            line_type_on_set(0);
        } else {
            styles.line_selected = false;
        }
        return 0;
    }
    if (n[0] == kLineTypeAgain) {
        if (line_type_on() == 0 && styles.line_selected) {
            line_type_on_set(1);
        }
        // A value following 99 is read and thrown away, so that it does not stay in the input.
        std::array<int32_t, 1> dropped{};
        tql_read_int1(dropped);
        return 0;
    }
    if (n[0] < -kLastPattern || n[0] > kLastPattern) {
        return kNativeErrorRange;
    }
    // The type takes effect before the length is read, so a refused length or mode leaves the new
    // type on.
    line_type_set(static_cast<int8_t>(n[0]));
    line_type_on_set(1);
    styles.line_selected = true;
    std::array<float, 1> length{};
    const int has_length = tql_read_reals(length);
    if (has_length == kRangeError) {
        return 0;
    }
    if (has_length == 1 && length[0] < 0.0f) {
        return kNativeErrorRange;
    }
    std::array<int32_t, 1> mode{};
    const int has_mode = has_length == 1 ? tql_read_int1(mode) : 0;
    if (has_mode == kRangeError) {
        return 0;
    }
    if (has_mode == 1 && mode[0] != kLengthPercent && mode[0] != kLengthAbsolute) {
        return kNativeErrorRange;
    }
    // The mode must be stored before the length is converted with it. When only a length comes,
    // the last mode applies: after an absolute length, "LT 2,5" stores 50.
    if (has_mode == 1) {
        styles.line_mode = static_cast<uint8_t>(mode[0]);
    }
    if (has_length == 1) {
        styles.line_length = line_length_for(styles.line_mode, length[0]);
    }
    // Runs without a new length too, so the new type takes over the remembered one.
    remembered_apply();
    return 0;
}

}  // namespace tolvex
