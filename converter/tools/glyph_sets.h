// The characters of the sets that the build composes: the Latin upper half, the katakana half
// and the national variants of ASCII, as glyph shapes keyed by code.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "glyph_shapes.h"

// Base sets 0 to 19; a national set is one of them.
inline constexpr int kBaseSets = 20;

// The codes a set replaces, the characters (Unicode) it draws there, code for code, and the
// codes it replaces on the proportional grid only.
struct NationalSet {
    std::string_view codes;
    std::u32string_view characters;
    std::string_view proportional_only = {};
};
// The national set of a base set, or nullptr for one without a replacement list.
const NationalSet* national_set(int base);

// The Latin glyphs beyond ASCII, composed from the letters of the Latin face.
class LatinGlyphs {
public:
    explicit LatinGlyphs(const std::vector<Shape>& roman);
    // Codes 0x20 to 0x7F: the characters 0xA0 to 0xFF of the 8-bit Latin set.
    std::map<int, Shape> upper_half() const;
    // The rows of a national set on one grid, keyed by the code they replace.
    std::map<int, Shape> replacements(const NationalSet& set, bool fixed_grid) const;

private:
    std::map<char32_t, Shape> glyphs_;
};

// Codes 0x20 to 0x5F: the katakana half of the 8-bit Japanese set, from the Japanese file.
std::map<int, Shape> katakana_half(const std::vector<Shape>& japanese);
