// The glyph tables that the build generates from the Hershey fonts (glyph_gen): entry i of a
// 96-entry table is the code 0x20 + i, of a 128-entry table the code i; nullptr is no glyph.
#pragma once

#include <cstdint>

namespace tolvex {

extern const uint8_t* const glyphs_ascii_fixed[96];
extern const uint8_t* const glyphs_ascii_prop[96];
extern const uint8_t* const glyphs_set7_fixed[96];
extern const uint8_t* const glyphs_set7_prop[96];
extern const uint8_t* const glyphs_set8_fixed[96];
extern const uint8_t* const glyphs_set8_prop[96];
extern const uint8_t* const glyphs_set99[128];
extern const uint8_t* const glyphs_set126[128];
extern const uint8_t* const glyphs_set127[128];
// Set 7 is the upper half of the 8-bit Latin set, set 8 the katakana half of the 8-bit
// Japanese one. Base set 5: the marks "A" to "O", then "P", "Q" and "a" to "z".
extern const uint8_t* const glyphs_marks_fixed[15];
extern const uint8_t* const glyphs_marks_prop[15];
extern const uint8_t* const glyphs_set5_rest_fixed[28];
extern const uint8_t* const glyphs_set5_rest_prop[28];

// The replacement lists of the base sets 0 to 19 per grid: {code, glyph} rows ended by a 0
// code; nullptr for a base set without one.
struct GlyphReplacement {
    uint8_t code;
    const uint8_t* glyph;
};
extern const GlyphReplacement* const replacements_fixed[20];
extern const GlyphReplacement* const replacements_prop[20];

}  // namespace tolvex
