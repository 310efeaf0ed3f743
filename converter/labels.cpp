/*
 * Carries out the label commands: they read their values from the convert text, change the shared
 * label and charset state, and draw through the layout and drawing code. The size and direction
 * commands just store what they read; label_update turns it into a scale and direction cosines, so
 * a command that draws calls it before mapping anything. A command returns 0 or an error code, and
 * 0 also covers a value that the reader has already recorded as out of range. The carriage-return
 * point is taken at the first label and holds for later ones until something clears it.
 */
#include "labels.h"

#include <array>
#include <cmath>
#include <cstring>

#include "error_codes.h"
#include "font.h"
#include "frame.h"
#include "label_draw.h"
#include "label_layout.h"
#include "label_state.h"
#include "line_types.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "native_scaling.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

constexpr int kDone = 0;
constexpr int kLineFeed = 0x0A;
constexpr int kCarriageReturn = 0x0D;
constexpr int kEscape = 0x1B;
// "UC": a value this large lowers the pen, its negative raises it.
constexpr float kUcPen = 99.0f;

// The optional pair of values of "SI", "SR", "DI", "DR" and "CP". A value out of range has
// been recorded by the reader, and the command then does nothing.
enum class Pair { kNone, kBoth, kOne, kOutOfRange };

Pair read_pair(std::array<float, 2>* v) {
    const int count = tql_read_reals(*v);
    if (count == kRangeError) {
        return Pair::kOutOfRange;
    }
    return count == 2 ? Pair::kBoth : count == 1 ? Pair::kOne : Pair::kNone;
}

// The result of a pair that is not complete: -1 for no values (the caller's default).
int incomplete(Pair pair) {
    switch (pair) {
        case Pair::kOutOfRange:
            return kDone;
        case Pair::kOne:
            return kNativeErrorCount;
        default:
            // The callers of size_set tell this apart by its sign, so the error codes must not be
            // negative.
            return -1;
    }
}

// Width and height must give a glyph: a size of 0 or below would divide by zero later.
// -1: no values.
int size_set(float unit, bool relative) {
    LabelState& label = label_state();
    std::array<float, 2> v{};
    const Pair pair = read_pair(&v);
    if (pair != Pair::kBoth) {
        return incomplete(pair);
    }
    // The negated comparisons also reject NaN, and testing the products catches an overflow from
    // the unit. Nothing is stored until both values pass, so a refused command keeps the old size.
    if (!(v[0] * unit > 0.0f) || !(v[1] * unit > 0.0f) || !std::isfinite(v[0] * unit) ||
        !std::isfinite(v[1] * unit)) {
        return kNativeErrorCommand;
    }
    label.width = v[0] * unit;
    label.height = v[1] * unit;
    label.size_relative = relative;
    // From here on a change of font or shift no longer alters the size.
    label.size_given = true;
    return kDone;
}

int direction_set(bool relative) {
    LabelState& label = label_state();
    // Done before the values are read, so even a refused direction drops the carriage-return point
    // and restarts the line pattern.
    label_cr_clear();
    if (line_type_on() != 0) {
        pattern_restart();
    }
    std::array<float, 2> v{};
    const Pair pair = read_pair(&v);
    if (pair == Pair::kNone) {
        v = {1.0f, 0.0f};
    } else if (pair != Pair::kBoth) {
        return incomplete(pair);
    } else if (v[0] == 0.0f && v[1] == 0.0f) {
        return kNativeErrorRange;
    }
    label.run = v[0];
    label.rise = v[1];
    label.direction_relative = relative;
    return kDone;
}

int designate(int index) {
    std::array<int32_t, 1> set{};
    const int count = tql_read_int1(set);
    if (count == kRangeError) {
        return kDone;
    }
    if (count == 1 && !set_number_valid(set[0])) {
        return kNativeErrorSet;
    }
    // With no number given, the initial 0 stands and set 0 is designated.
    charset_designate(index, static_cast<uint8_t>(set[0]));
    return kDone;
}

int select_shift(uint8_t shift) {
    charset_shift_set(shift);
    label_size_from_font();
    return kDone;
}

size_t glyph_size(const uint8_t* glyph) {
    size_t n = 0;
    while (glyph[n] != 0x00) {
        if (glyph[n] == 0xFF) {
            // With 0xFF at offset 10 the size is 17, the bytes 0 to 16.
            return n + 7;  // the trailer and its closing 0x00
        }
        // Goes from code to code, because an operand byte may itself be 0x00 or 0xFF and must not
        // be taken for the end.
        n += static_cast<size_t>(glyph_code_length(glyph[n]));
    }
    return n + 1;
}

}  // namespace

void label_defaults() {
    LabelState& label = label_state();
    charset_mode_set(0);
    charset_shift_set(0);
    charset_designate(0, 0);
    charset_designate(1, 0);
    charset_designate(2, 7);
    charset_designate(3, 7);
    label.run = 1.0f;
    label.rise = 0.0f;
    label.direction_relative = false;
    // Has to be cleared before the next call, which leaves a given size untouched.
    label.size_given = false;
    label_size_from_font();
    label.symbol = 0;
    label.slant = 0.0f;
    label.terminator = kEtx;
    label.terminator_mode = 0;
    label.control_as_blank = false;
    label.extra_space = 0.0f;
    label.extra_line = 0.0f;
    label.chord = 5.0f;
    label.origin = 1;
    // Comes after the terminator is set, since the reset writes it into the first cell.
    label_buffer_reset();
}

void label_update() {
    LabelState& label = label_state();
    int32_t p1x = 0;
    int32_t p1y = 0;
    int32_t p2x = 0;
    int32_t p2y = 0;
    ip_get(&p1x, &p1y, &p2x, &p2y);
    const auto frame_x = static_cast<float>(p2x - p1x);
    const auto frame_y = static_cast<float>(p2y - p1y);
    if (label.size_relative) {
        // The size is a percentage of the P1-P2 frame, spread over 32 font units: a frame 10000
        // wide and width 0.75 give 75 / 32, about 2.34 per font unit. If P2 lies left of P1, the
        // scale is negative and the text is mirrored.
        label.sx = frame_x / 100.0f * label.width / 32.0f;
        label.sy = frame_y / 100.0f * label.height / 32.0f;
    } else {
        // Millimetres become thousandths: a width of 1.9 gives 1900 / 32 = 59.375 per font unit.
        label.sx = label.width * 1000.0f / 32.0f;
        label.sy = label.height * 1000.0f / 32.0f;
    }
    float run = label.run;
    float rise = label.rise;
    if (label.direction_relative) {
        run = run * frame_x / 100.0f;
        rise = rise * frame_y / 100.0f;
    }
    const float length = std::sqrt(run * run + rise * rise);
    // A run of 3 and a rise of 4 give 0.6 and 0.8. If the length is 0 or not finite, as when a
    // relative direction meets a frame without extent, the previous direction stays.
    if (length > 0.0f && std::isfinite(length)) {
        label.cos_dir = run / length;
        label.sin_dir = rise / length;
    }
}

void label_start() {
    LabelState& label = label_state();
    // A valid point is kept, so labels written one after another return to the same margin.
    if (!label.cr_valid) {
        label.cr = label_pen_position();
        label.cr_valid = true;
        label.line_start = true;
    }
}

void label_cr_clear() {
    label_state().cr_valid = false;
}

void label_one_letter_set(bool one_letter) {
    label_state().one_letter = one_letter;
}

void label_symbol_at_pen() {
    const LabelState& label = label_state();
    if (label.symbol != 0) {
        // The frame may have changed since the last label, and symbol_draw maps with the stored
        // scale.
        label_update();
        const CharsetState kept = charset_save();
        symbol_draw(label.symbol_glyph.data());
        charset_restore(kept);
    }
}

int label_cmd_lb() {
    // Must come before the text is run, while the pen still stands at the start of the line.
    label_start();
    label_buffer_reset();
    label_update();
    label_run();
    label_end();
    return kDone;
}

int label_cmd_dt() {
    LabelState& label = label_state();
    int c = tql_getc();
    // These characters cannot become terminators; they select ETX instead.
    if (c == kLineFeed || c == kEscape || c == ';' || c == kEndOfText) {
        c = kEtx;
    }
    std::array<int32_t, 1> mode{};
    const int count = tql_read_int1(mode);
    if (count == kRangeError) {
        return kDone;
    }
    if (count == 1 && mode[0] != 0 && mode[0] != 1) {
        return kNativeErrorRange;
    }
    // Stored only after the mode has been checked, so a refused command keeps the old terminator.
    // Without a mode the initial 0 applies and the terminator is drawn.
    label.terminator = static_cast<uint16_t>(c);
    label.terminator_mode = mode[0];
    return kDone;
}

int label_cmd_cp() {
    LabelState& label = label_state();
    std::array<float, 2> v{};
    const Pair pair = read_pair(&v);
    if (pair != Pair::kBoth && pair != Pair::kNone) {
        return incomplete(pair);
    }
    if (pair == Pair::kNone) {
        label_update();
        label_draw_char(kCarriageReturn);
        label_draw_char(kLineFeed);
        label_start();
        return kDone;
    }
    label_start();
    label_update();
    // Positive lines go up here, while label_line counts downwards: -1 gives -64 font units, one
    // line down.
    const float lines = static_cast<float>(kLineHeight) * v[1] * (1.0f + label.extra_line);
    const Vec offset = label_map_spacing(
        static_cast<float>(kCellWidth) * v[0] * (1.0f + label.extra_space), lines);
    // The pen goes up: moving on by cells engraves nothing.
    const Vec from = label_pen_position();
    // The caller's relative mode is kept and put back after the absolute move; the pen stays up.
    const uint8_t relative = pen_relative_get();
    pen_state_set(kPenUp);
    pen_relative_set(0);
    label_pen_to({from.x + offset.x, from.y + offset.y});
    pen_relative_set(relative);
    const Vec line = label_map_spacing(0.0f, lines);
    // Only the line part moves the carriage-return point. CP 2,-1 takes the pen 96 font units
    // along and 64 down, and the point just 64 down, so a later CR finds the same margin on the
    // new line.
    label.cr = {label.cr.x + line.x, label.cr.y + line.y};
    return kDone;
}

int label_cmd_di() {
    return direction_set(false);
}

int label_cmd_dr() {
    return direction_set(true);
}

int label_cmd_si() {
    const int result = size_set(kMillimetresPerCentimetre, false);
    if (result >= 0) {
        return result;
    }
    // Without this, label_size_from_font would return early and keep the old size.
    label_state().size_given = false;
    label_size_from_font();
    return kDone;
}

int label_cmd_sr() {
    const int result = size_set(1.0f, true);
    if (result >= 0) {
        return result;
    }
    LabelState& label = label_state();
    // The defaults are percentages of the frame, 0.75 of its width and 1.5 of its height.
    label.width = 0.75f;
    label.height = 1.5f;
    label.size_relative = true;
    return kDone;
}

int label_cmd_sl() {
    std::array<float, 1> slant{};
    const int count = tql_read_reals(slant);
    if (count != kRangeError) {
        // No value resets the slant to upright; a value out of range leaves it as it was.
        label_state().slant = count == 1 ? slant[0] : 0.0f;
    }
    return kDone;
}

int label_cmd_sa() {
    return select_shift(1);
}

int label_cmd_ss() {
    return select_shift(0);
}

int label_cmd_cs() {
    return designate(kStandardSet);
}

int label_cmd_ca() {
    return designate(kAlternateSet);
}

int label_cmd_sm() {
    LabelState& label = label_state();
    // Cleared before anything is checked, so a missing or unusable character ends symbol mode.
    label.symbol = 0;
    const int c = tql_getc();
    if (c < 0x21 || c >= 0x80 || c == ';') {
        return kDone;
    }
    const int set = charset_select_for(c);
    const uint8_t* glyph = set == kNoSet ? nullptr : glyph_lookup(c, set);
    if (glyph == nullptr) {
        return kDone;
    }
    const size_t size = glyph_size(glyph);
    // The glyph is copied, so later changes of character set do not alter the symbol. One that
    // does not fit in the 256 bytes leaves symbol mode off.
    if (size <= label.symbol_glyph.size()) {
        std::memcpy(label.symbol_glyph.data(), glyph, size);
        label.symbol = static_cast<uint8_t>(c);
        label.symbol_set = set;
    }
    return kDone;
}

int label_cmd_uc() {
    LabelState& label = label_state();
    pen_relative_set(0);
    pen_state_set(kPenUp);
    label_start();
    label_update();
    std::array<float, 1> value{};
    const int first = tql_read_reals(value);
    if (first == kRangeError) {
        return kDone;
    }
    if (first != 1) {
        label_draw_char(kCarriageReturn);
        return kDone;
    }
    // Origin 1: the drawing origin is the pen position.
    const Vec origin = label_pen_position();
    Vec point{0.0f, 0.0f};
    bool lowered_once = false;
    int result = kDone;
    auto go_to = [&](Vec p) {
        const Vec offset = label_map_glyph(p.x, p.y);
        label_pen_to({origin.x + offset.x, origin.y + offset.y});
    };
    // The first value has been read already; each further pass, also after a continue, starts by
    // reading the next one. The loop ends when no value follows or the output is spent.
    for (bool more = true; more && !output_spent(); more = tql_read_reals(value) == 1) {
        const float x = value[0];
        if (x >= kUcPen) {
            // The first lowering brings the raised pen to the current point, so that the stroke
            // starts there.
            if (!lowered_once) {
                go_to(point);
                lowered_once = true;
            }
            pen_state_set(kPenDown);
            continue;
        }
        if (x <= -kUcPen) {
            pen_state_set(kPenUp);
            continue;
        }
        std::array<float, 1> y_value{};
        const int count = tql_read_reals(y_value);
        if (count != 1) {
            result = count == kRangeError ? kDone : kNativeErrorCount;
            break;
        }
        const float y = y_value[0];
        // A pen value is not accepted where a Y is due.
        if (y >= kUcPen || y <= -kUcPen) {
            result = kNativeErrorRange;
            break;
        }
        // A grid 4 columns wide and 8 rows high on the 32-unit body, normalised for the active
        // font kind when mapped.
        point = {point.x + 8.0f * x, point.y + 4.0f * y};
        // Increments add up from the origin: x 1 and y 2 take the point from (0, 0) to (8, 8) font
        // units.
        go_to(point);
    }
    pen_state_set(kPenUp);
    // Measured from the origin, not the last point, so the pen ends one cell on however the
    // strokes ran, also after an error inside the loop.
    go_to({static_cast<float>(kCellWidth) * (1.0f + label.extra_space), 0.0f});
    return result;
}

}  // namespace tolvex
