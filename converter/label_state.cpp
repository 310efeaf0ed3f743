/*
 * Holds the one shared label state and maps font-unit vectors to logical offsets. A vector is
 * normalised for the active font kind, scaled by sx and sy, slanted if it is a glyph point, and
 * last rotated to the label direction. The state must therefore be current before anything is
 * mapped.
 */
#include "label_state.h"

#include "font.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

constinit LabelState state;

// The font records that the defaults fill; no command changes them afterwards. Pitch and
// height are the plotter standard's centimetres.
struct FontRecord {
    bool proportional;
    float pitch;
    float height;
    uint8_t style;
};
constexpr FontRecord kDefaultRecord{false, 0.19f, 0.27f, 0};

Vec rotate(float x, float y) {
    return {x * state.cos_dir - y * state.sin_dir, x * state.sin_dir + y * state.cos_dir};
}

}  // namespace

Vec label_pen_position() {
    Vec p{};
    pen_get_xy(&p.x, &p.y);
    return p;
}

void label_pen_to(Vec p) {
    pen_move_to(p.x, p.y);
}

LabelState& label_state() {
    return state;
}

Vec label_normalise(float u, float v) {
    if (active_font_kind() == kFontFixed) {
        return {u, v};
    }
    return {u * 32.0f / 28.0f, v * 32.0f / 36.0f};
}

Vec label_map_glyph(float u, float v) {
    const Vec n = label_normalise(u, v);
    return rotate(state.sx * n.x + state.slant * state.sy * n.y, state.sy * n.y);
}

Vec label_map_spacing(float u, float v) {
    const Vec n = label_normalise(u, v);
    return rotate(state.sx * n.x, state.sy * n.y);
}

void label_size_from_font() {
    // Callers that want the font's own size clear size_given first.
    if (state.size_given) {
        return;
    }
    const FontRecord& record = kDefaultRecord;
    const float pitch = record.pitch * kMillimetresPerCentimetre;
    const float height = record.height * kMillimetresPerCentimetre;
    const float f = state.one_letter ? 0.5f : 0.75f;
    if (record.proportional || (record.style & 0x0C) == 0x08) {
        state.width = height * f;
        state.height = height;
    } else {
        // The default record comes here: 1.9 mm wide and 1.9 / 0.75, about 2.53 mm high, or 3.8 mm
        // high in one-letter mode.
        state.width = pitch;
        state.height = pitch / f;
    }
    state.size_relative = false;
}

}  // namespace tolvex
