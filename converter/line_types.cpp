#include "line_types.h"

#include <array>
#include <cmath>

#include "circles.h"
#include "frame.h"
#include "move_layer.h"
#include "native_scaling.h"
#include "numeric.h"
#include "pen_layer.h"
#include "polygons.h"

namespace tolvex {
namespace {

constexpr uint8_t kElementDown = 0xFF;
constexpr uint8_t kElementUp = 0x00;
constexpr uint8_t kPatternEnd = 0x7F;
constexpr int kPatternRoom = 21;
// More dashes than this in one move is no pattern a tool can follow: the move is drawn solid.
constexpr float kMaxDashSteps = 16777216.0f;

struct Element {
    float length;
    uint8_t pen;
};
using Pattern = std::array<Element, kPatternRoom>;

constexpr Element down(float length) {
    return {length, kElementDown};
}
constexpr Element up(float length) {
    return {length, kElementUp};
}
constexpr Element kEnd{0.0f, kPatternEnd};

constexpr std::array<Pattern, kPatternCount> kDefaultPatterns = {{
    {down(0.0f), up(1.0f), down(0.0f), kEnd},
    {down(0.5f), up(0.5f), kEnd},
    {down(0.7f), up(0.3f), kEnd},
    {down(0.8f), up(0.1f), down(0.0f), up(0.1f), kEnd},
    {down(0.7f), up(0.1f), down(0.1f), up(0.1f), kEnd},
    {down(0.5f), up(0.1f), down(0.1f), up(0.1f), down(0.1f), up(0.1f), kEnd},
    {down(0.7f), up(0.1f), down(0.0f), up(0.1f), down(0.0f), up(0.1f), kEnd},
    {down(0.5f), up(0.1f), down(0.0f), up(0.1f), down(0.1f), up(0.1f), down(0.0f), up(0.1f), kEnd},
}};

struct LineTypeState {
    uint8_t on = 0;
    int8_t type = 0;
    uint8_t length_mode = kLengthPercent;
    float length = 0.0f;
    // The defaults are in place from the load on, so that a line type chosen before the first
    // "DF" or "IN" has a pattern to follow.
    std::array<Pattern, kPatternCount> working = kDefaultPatterns;
    Pattern scaled{};
    int scaled_count = 0;
    uint8_t first_pen = kElementDown;
    int current = 0;
    float remaining = 0.0f;
};
constinit LineTypeState lines;

int pattern_number() {
    return lines.type < 0 ? -lines.type : lines.type;
}

const Element& current_element() {
    return lines.scaled[lines.current];
}

void next_element() {
    ++lines.current;
    if (lines.current >= lines.scaled_count) {
        lines.current = 0;
    }
}

float pattern_total() {
    float total = 0.0f;
    for (int i = 0; i < lines.scaled_count; ++i) {
        total += lines.scaled[i].length;
    }
    return total;
}

// The most elements a move of length d can pass through, or 0 when the scaled pattern cannot
// be followed over it (no length, not finite, or too fine for the move).
float dash_steps(float d) {
    const float total = pattern_total();
    if (!(total > 0.0f) || !std::isfinite(total)) {
        return 0.0f;
    }
    const float steps = (d / total + 2.0f) * static_cast<float>(lines.scaled_count);
    return steps <= kMaxDashSteps ? steps : 0.0f;
}

// How much of the element under the stroke's start remains, so that the dashes of
// neighbouring hatch strokes start at the same x of the fill frame whichever way they run.
float fill_phase(float length) {
    float s = fill_stroke_start();
    float sigma = 1.0f;
    if (s < 0.0f) {
        s = -s;
        fill_stroke_start_set(s);
        sigma = -1.0f;
    }
    float r = s - static_cast<float>(floor_f(s / length)) * length;
    const int8_t direction = fill_direction();
    if ((direction < 0) != (sigma < 0.0f)) {
        r = length - r;
    }
    // Walking the pattern forward along a stroke that runs the other way: one first element
    // further on, the dashes fall where the neighbouring stroke has them. (Half a pattern less,
    // as once written, put them into its gaps.)
    if (direction == -1) {
        r += lines.scaled[0].length;
    }
    lines.current = 0;
    // r lies within two pattern lengths: a few rounds of the pattern at most.
    for (int step = 0; r >= current_element().length && step < 4 * kPatternRoom; ++step) {
        r -= current_element().length;
        next_element();
    }
    return current_element().length - r;
}

// The scaling window's diagonal. Until "IP" or "IN" sets the scaling points there is no window
// (its diagonal is 0), and a percentage would give a pattern of one unit, a dash for every
// thousandth of a millimetre; it is then taken of the default window, as "IN" sets it.
float diagonal_in_use() {
    const float diagonal = window_diagonal();
    if (diagonal != 0.0f) {
        return diagonal;
    }
    return ip_default_diagonal();
}

float at_least_one(float length) {
    return length < 1.0f ? 1.0f : length;
}

}  // namespace

uint8_t line_type_on() {
    return lines.on;
}

void line_type_on_set(uint8_t flag) {
    lines.on = flag;
}

void line_type_set(int8_t type) {
    lines.type = type;
}

void line_length_set(uint8_t mode, float length) {
    lines.length_mode = mode;
    lines.length = length;
}

void pattern_restart() {
    lines.current = 0;
    lines.remaining = 0.0f;
}

void pattern_reset(int n) {
    if (n >= 1 && n <= kPatternCount) {
        lines.working[n - 1] = kDefaultPatterns[n - 1];
    }
    pattern_restart();
}

float pattern_length() {
    if (lines.length_mode == kLengthPercent) {
        return lines.length / 100.0f * diagonal_in_use();
    }
    return 100.0f * lines.length;
}

void pattern_scale(float length) {
    lines.scaled_count = 0;
    const int n = pattern_number();
    if (n >= 1 && n <= kPatternCount) {
        for (const Element& element : lines.working[n - 1]) {
            if (element.pen == kPatternEnd) {
                break;
            }
            lines.scaled[lines.scaled_count++] = {element.length * length, element.pen};
        }
    }
    lines.first_pen = lines.scaled_count > 0 ? lines.scaled[0].pen : kElementDown;
    if (lines.current >= lines.scaled_count) {
        lines.current = 0;
    }
}

void dashed_move(float x, float y) {
    const uint8_t stroke_type = fill_stroke_type();
    if (stroke_type == kFillSolid || stroke_type == kFillSolidOneWay) {
        pen_move(x, y, kPenDown);
        return;
    }
    float x0 = 0.0f;
    float y0 = 0.0f;
    pen_get_xy(&x0, &y0);
    const auto d = static_cast<float>(hypot2(x - x0, y - y0));
    if (d == 0.0f) {
        pattern_scale(pattern_length());
        pen_move(x, y, lines.scaled_count > 0 ? current_element().pen : kElementDown);
        return;
    }
    const float cosine = (x - x0) / d;
    const float sine = (y - y0) / d;
    if (lines.type == 0) {
        pen_move(x0, y0, kPenDown);
        pen_move(x, y, kPenUp);
        pen_move(x, y, kPenDown);
        return;
    }
    // On the later segments of an arc an adaptive pattern keeps the fit made for the whole arc.
    const bool later_arc_segment = native_arc_active() && (lines.on & kLineTypeArcBit) == 0;
    float length = 0.0f;
    if (lines.type > 0 || !later_arc_segment) {
        length = at_least_one(pattern_length());
        pattern_scale(length);
    }
    if (lines.type < 0 && !later_arc_segment) {
        const float total = native_arc_active() ? native_arc_length() : d;
        auto count = static_cast<float>(ceil_f(total / length));
        if (count == 0.0f) {
            count = 1.0f;
        }
        pattern_scale(at_least_one(total / count));
        lines.remaining = lines.scaled[0].length / 2.0f;
        lines.current = 0;
        lines.on = static_cast<uint8_t>(lines.on & ~kLineTypeArcBit);
    }
    const float max_steps = dash_steps(d);
    if (max_steps == 0.0f) {
        pen_move(x, y, kPenDown);  // a pattern without length, or too fine: solid
        return;
    }
    const uint8_t fill_type = fill_stroke_type();
    if (lines.type > 0 && (fill_type == kFillHatch || fill_type == kFillCrossHatch)) {
        lines.remaining = fill_phase(length);
    }
    float a = 0.0f;
    uint8_t pen = kElementDown;
    if (lines.remaining <= 0.0f) {
        lines.current = 0;
        a = lines.scaled[0].length;
        pen = lines.first_pen;
    } else {
        pen = current_element().pen;
        if (lines.remaining > d) {
            lines.remaining -= d;
            pen_move(x0 + d * cosine, y0 + d * sine, pen);
            return;
        }
        a = lines.remaining;
    }
    // Bounded as well, since a float position may stop growing on a long move.
    const auto step_limit = static_cast<int64_t>(max_steps);
    for (int64_t step = 0; std::trunc(a) <= std::trunc(d) && step < step_limit && !output_spent();
         ++step) {
        pen_move(x0 + a * cosine, y0 + a * sine, pen);
        next_element();
        a += current_element().length;
        pen = current_element().pen;
    }
    lines.remaining = a - d;
    pen_move(x, y, pen);
}

}  // namespace tolvex
