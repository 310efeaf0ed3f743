// The stroke font: the character-set state that decides which set a code is drawn from, the
// set numbers and their font kinds, glyph lookup in the byte format below, the metric trailer
// of proportional glyphs and the proportional spacing.
//
// Glyph bytes: 0x00 end (kind 0); 0xFF end of strokes, then on the proportional grid five
// metric bytes (width + 128, left class, right class, centre X + 128, centre Y + 128) and 0x00;
// 0x1C pen up; 0xE4 pen down; 0x1D-0xE3 and one more byte a point (each - 128); 0x05-0x1B and
// 0xE5-0xFB a step; 0xFE n a horizontal step by n - 128; 0xFC/0xFD n a b an arc of n degrees
// (counter-clockwise / clockwise) about the current point + (a - 128, b - 128); 0x01-0x04
// ignored.
#pragma once

#include <cstdint>

namespace tolvex {

// Font kinds: 0 the fixed font on a 32 x 32 grid, 1 the proportional font and 2 the same glyphs
// at fixed pitch, both on a 28 x 36 grid.
inline constexpr int kFontFixed = 0;
inline constexpr int kFontProportional = 1;
inline constexpr int kFontPropFixedPitch = 2;
inline constexpr int kNoSet = -1;
inline constexpr int kSetMarks = 5;

// Designation indices.
inline constexpr int kStandardSet = 0;
inline constexpr int kAlternateSet = 1;

struct CharsetState {
    uint8_t designated[4] = {0, 0, 7, 7};
    uint8_t shift = 0;
    int mode = 0;
    uint8_t eight_bit_index = 0;
    uint8_t pending_shift = 0;
    int active_kind = kFontFixed;
};

// 0 to 59 and 99, and the sets 5, 8, 126 and 127 that the one-letter commands designate.
bool set_number_valid(int set);
int font_kind(int set);

void charset_designate(int index, uint8_t set);
uint8_t charset_designation(int index);
void charset_shift_set(uint8_t shift);
void charset_mode_set(int mode);
int active_font_kind();
void active_font_kind_set(int kind);
CharsetState charset_save();
void charset_restore(const CharsetState& state);

// The set a code is drawn from, or kNoSet.
int charset_select_for(int code);

// The glyph of a code in a set, copied into a work buffer with a leading pen down made to
// start at the origin; nullptr when the set does not hold the code. Every table index is
// bounded.
const uint8_t* glyph_lookup(int code, int set);
bool glyph_is_mark(int code, int set);
// Where each glyph byte code ends: the number of bytes of the code at glyph[i] (1 for the end
// codes).
int glyph_code_length(uint8_t code);

struct GlyphMetrics {
    int width;  // grid units
    int left_class;
    int right_class;
    int centre_x;
    int centre_y;
    bool trailer;  // false: the defaults (160, 1, 1, 1, 1), centre unused
};
GlyphMetrics glyph_metrics(const uint8_t* glyph);

// Proportional spacing, in grid units along the baseline: how far the character position goes
// back before the character (14 - the gap it keeps after the previous one), and the advance
// after it. prop_forget: no previous proportional character.
int prop_back(int code, int set, const uint8_t* glyph);
int prop_advance(int code, int set, const uint8_t* glyph);
void prop_forget();
// The accents of the national sets (1 to 4, 11 to 14 and 21 to 24) and of the Latin upper half
// (17 and 27), which stand over their neighbour: a font of kind 2 does not advance after them.
bool glyph_nonspacing(int code, int set);

}  // namespace tolvex
