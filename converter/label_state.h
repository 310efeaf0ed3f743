// The label state shared by the label commands, the layout and the drawing, and the mappings
// from font units to logical offsets: a glyph point with slant, a spacing vector without.
#pragma once

#include <array>
#include <cstdint>

namespace tolvex {

struct Vec {
    float x;
    float y;
};

inline constexpr int kCellWidth = 48;  // font units
inline constexpr int kLineHeight = 64;
inline constexpr uint8_t kEtx = 0x03;
// "SI" and the font records give centimetres; the label size is held in millimetres.
inline constexpr float kMillimetresPerCentimetre = 10.0f;

struct LabelState {
    float width = 0.0f;
    float height = 0.0f;
    bool size_relative = false;
    bool size_given = false;
    float sx = 0.0f;
    float sy = 0.0f;
    float run = 1.0f;
    float rise = 0.0f;
    bool direction_relative = false;
    float cos_dir = 1.0f;
    float sin_dir = 0.0f;
    float slant = 0.0f;
    uint16_t terminator = kEtx;
    int terminator_mode = 0;  // 0: drawn, 1: not
    int origin = 0;
    Vec cr{};
    bool cr_valid = false;
    bool line_start = false;
    Vec position{};  // where the next character cell starts
    Vec advance{};   // the last character's advance, for BS and HT
    bool control_as_blank = false;
    bool one_letter = false;
    float extra_space = 0.0f;
    float extra_line = 0.0f;
    float chord = 5.0f;  // degrees, for arcs inside glyphs
    uint8_t symbol = 0;  // 0: symbol mode off
    int symbol_set = 0;
    std::array<uint8_t, 256> symbol_glyph{};
};

LabelState& label_state();

// Font units to logical offsets for the active font kind (kinds 1 and 2 are normalised by
// 32/28 across and 32/36 up first).
Vec label_map_glyph(float u, float v);
Vec label_map_spacing(float u, float v);
Vec label_normalise(float u, float v);

// The pen layer's XY, and the pen layer's move there with the pen state as it stands (the
// label code works in absolute mode).
Vec label_pen_position();
void label_pen_to(Vec p);

// Label size from the selected set's font record, when no size was given explicitly.
void label_size_from_font();

}  // namespace tolvex
