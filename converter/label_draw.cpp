/*
 * Draws a character or symbol by running its glyph's byte codes as pen moves. label_draw_char
 * picks the set and glyph, brings the pen to the character position, runs the codes and moves the
 * position on by the advance; a code without a glyph is handled as a control code. Glyph points
 * are relative to label.position and are mapped with the shared scale and direction, so
 * label_update must have run first. The carriage-return point in the same state is what CR returns
 * to and what line feeds shift.
 */
#include "label_draw.h"

#include <algorithm>
#include <cmath>

#include "font.h"
#include "frame.h"
#include "label_state.h"
#include "move_layer.h"
#include "numeric.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

constexpr int kBackspace = 0x08;
constexpr int kHalfBackspace = 0x09;
constexpr int kLineFeed = 0x0A;
constexpr int kLineUp = 0x0B;
constexpr int kCarriageReturn = 0x0D;
constexpr int kShiftOut = 0x0E;
constexpr int kShiftIn = 0x0F;
// 8 x (180 / pi)^2: the step whose chord deviates one unit from the circle.
constexpr float kGlyphArcFactor = 26262.45f;

// The glyph point is in font units from label.position, before scaling, slant and rotation.
struct DrawState {
    Vec glyph_point{};
    bool non_advancing = false;
};
constinit DrawState draw;

// The pen goes to the glyph point: a stroke when it is down, a move when it is up.
void to_glyph_point() {
    const LabelState& label = label_state();
    const Vec offset = label_map_glyph(draw.glyph_point.x, draw.glyph_point.y);
    label_pen_to({label.position.x + offset.x, label.position.y + offset.y});
}

// Moves the character position in the middle of a glyph. A pen still standing at the old position
// goes along, raised. Otherwise the pen stays, and the glyph point is shifted back so that it
// names the same spot from the new position: at x 10, a step of 16 makes it -6.
void glyph_step(float dx, float dy) {
    LabelState& label = label_state();
    const Vec before = label.position;
    const Vec step = label_map_spacing(dx, dy);
    label.position = {label.position.x + step.x, label.position.y + step.y};
    const Vec pen = label_pen_position();
    if (pen.x == before.x && pen.y == before.y) {
        pen_state_set(kPenUp);
        label_pen_to(label.position);
        draw.glyph_point = {0.0f, 0.0f};
    } else {
        draw.glyph_point = {draw.glyph_point.x - dx, draw.glyph_point.y - dy};
    }
}

// A step code: length 4 x (code AND 0x1C), negative from 0x80; X when bit 1, Y when bit 0.
void glyph_step_code(uint8_t code) {
    // Code 0x0A gives 4 x 8 = 32 with bit 1 set, a step of 32 in X; 0xEA gives -32 in X; 0x0B
    // steps 32 in both axes.
    const float length = static_cast<float>(4 * (code & 0x1C)) * (code >= 0x80 ? -1.0f : 1.0f);
    glyph_step((code & 0x02) != 0 ? length : 0.0f, (code & 0x01) != 0 ? length : 0.0f);
}

// The step angle of a glyph arc: n in the fewest equal parts no larger than the chord angle,
// but never finer than a one-unit chord deviation.
float glyph_arc_step(int n, float radius) {
    const LabelState& label = label_state();
    // Whole degrees, folded at the half turn: 270 becomes 90.
    int chord = static_cast<int>(label.chord) % 360;
    if (chord > 180) {
        chord = 360 - chord;
    }
    float parts_step = 0.0f;
    if (chord != 0) {
        // Rounds up so that no part exceeds the chord: 92 degrees at chord 5 gives 19 parts of
        // about 4.84 degrees.
        const int parts = (n + chord - 1) / chord;
        parts_step = static_cast<float>(n) / static_cast<float>(parts);
    }
    float deviation_step = 45.0f;
    if (radius > 0.0f) {
        // A larger radius needs a finer step. At radius 500 this is about 7.25 degrees, which then
        // wins over a chord step of 5. A zero radius keeps 45 and avoids the division.
        deviation_step = std::min(45.0f, static_cast<float>(sqrt_f(kGlyphArcFactor / radius)));
    }
    const float step = std::max(parts_step, deviation_step);
    return step > 0.0f ? step : static_cast<float>(n);
}

// An arc of n degrees about the glyph point + offset; n = 0 turns nothing.
void glyph_arc(bool clockwise, int n, float ca, float cb) {
    if (n == 0) {
        return;
    }
    const LabelState& label = label_state();
    const Vec centre{draw.glyph_point.x + ca, draw.glyph_point.y + cb};
    // Fixed before the first turn: each point is computed from this starting radius, not from the
    // point before, so rounding errors do not build up.
    const Vec radius{draw.glyph_point.x - centre.x, draw.glyph_point.y - centre.y};
    const Vec scaled = label_normalise(radius.x, radius.y);
    // The radius is measured in logical units, after font normalisation and scaling, because the
    // one-unit deviation is meant at output size.
    const auto r = static_cast<float>(hypot2(scaled.x * label.sx, scaled.y * label.sy));
    const float step = glyph_arc_step(n, r);
    const float sign = clockwise ? -1.0f : 1.0f;
    auto turn_to = [&](float angle) {
        float sine = 0.0f;
        float cosine = 0.0f;
        sin_cos_deg(sign * angle, &sine, &cosine);
        draw.glyph_point = {centre.x + cosine * radius.x - sine * radius.y,
                            centre.y + sine * radius.x + cosine * radius.y};
        to_glyph_point();
    };
    // Stops short of n, and the call after the loop lands on n itself. For 90 degrees at a step of
    // 7.25 there are 12 turns up to 87, then a last one to 90.
    for (float k = 1.0f; k * step < static_cast<float>(n) && !output_spent(); k += 1.0f) {
        turn_to(k * step);
    }
    turn_to(static_cast<float>(n));
}

float byte_offset(uint8_t b) {
    // Byte 128 is zero. Point codes run from 0x1D to 0xE3, so their X spans -99 to 99.
    return static_cast<float>(b) - 128.0f;
}

void control_code(int code) {
    LabelState& label = label_state();
    switch (code) {
        case kBackspace:
            // The advance is kept, so a second backspace goes back by the same amount again.
            label.position = {label.position.x - label.advance.x,
                              label.position.y - label.advance.y};
            label_pen_to(label.position);
            break;
        case kHalfBackspace:
            label.position = {label.position.x - label.advance.x / 2.0f,
                              label.position.y - label.advance.y / 2.0f};
            label_pen_to(label.position);
            break;
        case kLineFeed:
            label_line(1);
            break;
        case kLineUp:
            label_line(-1);
            break;
        case kCarriageReturn:
            label_cr();
            break;
        case kShiftOut:
        case kShiftIn:
            charset_shift_set(code == kShiftOut ? 1 : 0);
            // An explicitly given size survives the shift, as label_size_from_font then returns at
            // once.
            label_size_from_font();
            break;
        default:
            break;
    }
}

Vec advance_for(int code, int set, const uint8_t* glyph) {
    const LabelState& label = label_state();
    const int kind = font_kind(set);
    const bool mark = glyph_is_mark(code, set);
    if (mark || draw.non_advancing) {
        // A mark takes no room, so the next character is drawn at the same position, except in a
        // proportional set, where prop_advance decides.
        if (mark && kind == kFontProportional) {
            return label_map_spacing(static_cast<float>(prop_advance(code, set, glyph)), 0.0f);
        }
        return {0.0f, 0.0f};
    }
    if (kind == kFontProportional) {
        return label_map_spacing(static_cast<float>(prop_advance(code, set, glyph)), 0.0f);
    }
    prop_forget();
    if (kind == kFontPropFixedPitch && glyph_nonspacing(code, set)) {
        return {0.0f, 0.0f};
    }
    // With extra_space 0.5 the cell is 48 x 1.5 = 72 font units before mapping.
    return label_map_spacing(static_cast<float>(kCellWidth) * (1.0f + label.extra_space), 0.0f);
}

}  // namespace

void label_draw_char(int code) {
    LabelState& label = label_state();
    pen_state_set(kPenUp);
    // label_pen_to is given absolute coordinates, so relative mode has to be off before any move
    // below.
    pen_relative_set(0);
    const int set = charset_select_for(code);
    if (set == kNoSet) {
        return;
    }
    const uint8_t* glyph = glyph_lookup(code, set);
    if (glyph != nullptr) {
        // Must come before the mappings below, since label_normalise scales by the active font
        // kind.
        active_font_kind_set(font_kind(set));
    }
    if (glyph != nullptr && font_kind(set) == kFontProportional) {
        const Vec back = label_map_spacing(static_cast<float>(prop_back(code, set, glyph)), 0.0f);
        label.position = {label.position.x - back.x, label.position.y - back.y};
    }
    // glyph_step compares the pen with this position, so the pen must be there before the codes
    // run.
    label_pen_to(label.position);
    if (glyph == nullptr) {
        control_code(code);
        // Some control actions move only the pen: after CR this makes the next character start at
        // the carriage-return point.
        label.position = label_pen_position();
        prop_forget();
        return;
    }
    glyph_run(glyph);
    label.advance = advance_for(code, set, glyph);
    label.position = {label.position.x + label.advance.x, label.position.y + label.advance.y};
    label.line_start = false;
}

// The glyph must end in 0x00 or 0xFF, since nothing else bounds the loop. The caller sets
// label.position and the font kind beforehand.
void glyph_run(const uint8_t* glyph) {
    pen_state_set(kPenUp);
    draw.glyph_point = {0.0f, 0.0f};
    for (int i = 0;;) {
        const uint8_t code = glyph[i];
        if (code == 0x00 || code == 0xFF) {
            return;
        }
        // The order of the tests matters: the pen, step and arc codes tested first are also 0x05
        // or above and would otherwise run as step codes.
        if (code == 0x1C || code == 0xE4) {
            pen_state_set(code == 0xE4 ? kPenDown : kPenUp);
        } else if (code == 0xFE) {
            glyph_step(byte_offset(glyph[i + 1]), 0.0f);
        } else if (code == 0xFC || code == 0xFD) {
            // Four bytes: the code, the angle in degrees, and the centre's X and Y offsets from
            // the glyph point.
            glyph_arc(code == 0xFD, glyph[i + 1], byte_offset(glyph[i + 2]),
                      byte_offset(glyph[i + 3]));
        } else if (code >= 0x1D && code <= 0xE3) {
            draw.glyph_point = {byte_offset(code), byte_offset(glyph[i + 1])};
            to_glyph_point();
        } else if (code >= 0x05) {
            glyph_step_code(code);
        }
        // Skips the operand bytes too, so that they are not run as codes.
        i += glyph_code_length(code);
    }
}

void symbol_draw(const uint8_t* glyph) {
    LabelState& label = label_state();
    // The start point is kept as the carriage-return point, which is how label_cr brings the pen
    // back at the end. Any earlier carriage-return point is lost.
    label.cr = label_pen_position();
    label.cr_valid = true;
    const GlyphMetrics metrics = glyph_metrics(glyph);
    Vec centre{};
    if (metrics.trailer) {
        centre = {static_cast<float>(metrics.centre_x), static_cast<float>(metrics.centre_y)};
        active_font_kind_set(kFontProportional);
    } else {
        Vec low{32.0f, 32.0f};
        Vec high{0.0f, 0.0f};
        // Without a trailer the centre comes from the extent of the point codes; arcs and steps
        // are not measured. Points from x 4 to x 20 give centre x 12.
        for (int i = 0; glyph[i] != 0x00 && glyph[i] != 0xFF; i += glyph_code_length(glyph[i])) {
            if (glyph[i] >= 0x1D && glyph[i] <= 0xE3) {
                const Vec p{byte_offset(glyph[i]), byte_offset(glyph[i + 1])};
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
        }
        centre = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f};
        active_font_kind_set(kFontFixed);
    }
    pen_state_set(kPenUp);
    pen_relative_set(0);
    // Mapped after the font kind is set, so that the centre is scaled like the strokes. The
    // negated centre puts the middle of the glyph on the start point.
    const Vec offset = label_map_glyph(-centre.x, -centre.y);
    label.position = {label.cr.x + offset.x, label.cr.y + offset.y};
    label_pen_to(label.position);
    draw.non_advancing = true;
    glyph_run(glyph);
    draw.non_advancing = false;
    pen_state_set(kPenUp);
    label_cr();
}

void label_cr() {
    LabelState& label = label_state();
    pen_state_set(kPenUp);
    pen_relative_set(0);
    // Moves the pen and leaves label.position alone; label_draw_char reads it back from the pen.
    label_pen_to(label.cr);
    label.line_start = true;
}

void label_line(int down) {
    LabelState& label = label_state();
    // Up is positive, so a line down is negative: -64 font units, or -96 with extra_line 0.5.
    const float dy = -static_cast<float>(down * kLineHeight) * (1.0f + label.extra_line);
    const Vec step = label_map_spacing(0.0f, dy);
    // Both points shift, so that a CR after a line feed returns to the start of the new line, not
    // the old one.
    label.cr = {label.cr.x + step.x, label.cr.y + step.y};
    label.position = {label.position.x + step.x, label.position.y + step.y};
    pen_state_set(kPenUp);
    // Relies on absolute mode being on already, as label_draw_char leaves it.
    label_pen_to(label.position);
}

}  // namespace tolvex
