// Writes the stroke font's glyph tables from Hershey font files (.jhf) in the converter's
// glyph byte format: points, pen up and pen down, and for the proportional grid the 0xFF
// trailer with width, spacing classes and symbol centre.
//
// Usage: glyph_gen FONT_DIR OUTPUT.cpp
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "glyph_sets.h"
#include "glyph_shapes.h"

namespace {

// How a face lies in Hershey units: the cap line and the base line.
struct Face {
    int top;
    int base;
};

enum class Grid { kFixed, kProportional };

int clamp_unit(double v) {
    return std::clamp(static_cast<int>(std::lround(v)), -99, 99);
}

using Point = std::pair<int, int>;
using Strokes = std::vector<std::vector<Point>>;

// Spacing classes of the proportional grid, from the shape of a glyph's side. The side's
// profile is how far the ink stays from the edge of the glyph's body in bands two units high from
// the base line up, over the height of the glyph itself. Its shape gives the class:
//   1 to 4 straight, the ink nearer to farther from the edge (0 to 3 below);
//   5 and 7 to 9 round, open above and below (O, C);
//   10 to 13 open at the top (A, L, and the small letters, open above their x-height);
//   14 to 17 open at the bottom (V, Y);
//   6, 18, 19 and 20 small marks: at the base line (. ,), wide (- ~), at the top (' "), between;
//   21 the blank, and on right sides only 22 a bar at the top (T, F, P, 7) and 23 a foot (L).
// 1 is also the class of a glyph without metrics, and 6 that of the proportional ".".
enum SideShape { kStraight, kRound, kOpenTop, kOpenBottom };
constexpr int kFirstClass[] = {1, 5, 10, 14};
constexpr int kRoundClasses[] = {5, 7, 8, 9};
constexpr int kMarkLowClass = 6;
constexpr int kMarkWideClass = 18;
constexpr int kMarkHighClass = 19;
constexpr int kMarkMiddleClass = 20;
constexpr int kBands = 20;
constexpr double kBandHeight = 2.0;   // 40 grid units: the body and what stands above it
constexpr double kXHeightTop = 26.0;  // small letters end below this
constexpr int kBlankClass = 21;
constexpr int kOverhangTopClass = 22;  // right sides only
constexpr int kOverhangFootClass = 23;

struct SideProfile {
    double depth[kBands];
};

int band_of(double y) {
    return std::clamp(static_cast<int>(y / kBandHeight), 0, kBands - 1);
}

// The ink's distance from the left (side 0) or right (side 1) edge of the body, per band.
SideProfile side_profile(const Strokes& strokes, double width, int side) {
    SideProfile profile{};
    for (double& d : profile.depth) {
        d = width;
    }
    for (const auto& stroke : strokes) {
        for (size_t i = 0; i < stroke.size(); ++i) {
            const Point a = stroke[i];
            const Point b = i + 1 < stroke.size() ? stroke[i + 1] : a;
            const int steps =
                1 + 2 * std::max(std::abs(b.first - a.first), std::abs(b.second - a.second));
            for (int k = 0; k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps;
                const double x = a.first + (b.first - a.first) * t;
                const double y = a.second + (b.second - a.second) * t;
                const int band = band_of(y);
                const double d = side == 0 ? x : width - x;
                profile.depth[band] = std::min(profile.depth[band], std::max(0.0, d));
            }
        }
    }
    return profile;
}

// The mean distance of the ink from the edge over the bands the glyph itself spans.
double mean_depth(const SideProfile& profile, int low_band, int high_band) {
    double sum = 0.0;
    for (int band = low_band; band <= high_band; ++band) {
        sum += std::min(profile.depth[band], 12.0);
    }
    return sum / (high_band - low_band + 1);
}

int side_class(const Strokes& strokes, double width, double min_y, double max_y, int side) {
    if (strokes.empty()) {
        return kBlankClass;
    }
    if (max_y - min_y < 12.0) {
        if (max_y < 10.0) {
            return kMarkLowClass;
        }
        if (min_y > 18.0) {
            return kMarkHighClass;
        }
        return width >= 10.0 ? kMarkWideClass : kMarkMiddleClass;
    }
    const SideProfile profile = side_profile(strokes, width, side);
    const int low = band_of(min_y);
    const int high = band_of(max_y);
    // The ends: the two bands at the bottom and at the top of the glyph; the middle: between.
    const double bottom = std::min(profile.depth[low], profile.depth[std::min(low + 1, high)]);
    const double top = std::min(profile.depth[high], profile.depth[std::max(high - 1, low)]);
    const double middle = mean_depth(profile, std::min(low + 2, high), std::max(high - 2, low));
    // An overhang that reaches the edge at the top or the bottom only.
    if (side == 1 && top < 1.0 && middle > 6.0 && bottom > 6.0) {
        return kOverhangTopClass;
    }
    if (side == 1 && bottom < 1.0 && middle > 6.0 && top > 6.0) {
        return kOverhangFootClass;
    }
    SideShape shape = kStraight;
    if (top - middle >= 2.0 && bottom - middle >= 2.0) {
        shape = kRound;
    } else if (top - bottom >= 4.0) {
        shape = kOpenTop;
    } else if (bottom - top >= 4.0) {
        shape = kOpenBottom;
    }
    // A small letter leaves the room above its x-height open beside a capital's bar.
    if (max_y < kXHeightTop && (shape == kStraight || shape == kRound)) {
        shape = kOpenTop;
    }
    const double own = mean_depth(profile, low, high);
    const int depth = own < 1.5 ? 0 : own < 3.5 ? 1 : own < 6.0 ? 2 : 3;
    return shape == kRound ? kRoundClasses[depth] : kFirstClass[shape] + depth;
}

// The right classes of the set-18 rows: straight, round, open at the top or at the bottom,
// each with the ink near the edge or away from it (1 to 8), and 9 for small marks, overhangs
// and the blank.
int set18_right_class(int latin_class) {
    for (int shape = kStraight; shape <= kOpenBottom; ++shape) {
        for (int depth = 0; depth < 4; ++depth) {
            const int c = shape == kRound ? kRoundClasses[depth] : kFirstClass[shape] + depth;
            if (c == latin_class) {
                return 1 + 2 * shape + (depth >= 2 ? 1 : 0);
            }
        }
    }
    return 9;
}

// A stroke's points on the grid, rounded to whole units. A mark's centre goes to the nearest
// grid point and its points keep their rounded offsets from it, so that a mark stays
// symmetric and the marks of a glyph alike: rounded one by one about a centre between grid
// points, the two dots of a diaeresis come out as two shapes and a dot lopsided.
std::vector<Point> grid_points(const std::vector<ShapePoint>& placed, bool mark) {
    ShapePoint centre{0, 0};
    ShapePoint snapped{0, 0};
    if (mark) {
        const ShapeBox box = ink_box(Shape{0, 0, {placed}});
        centre = {(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2};
        snapped = {std::round(centre.x), std::round(centre.y)};
    }
    std::vector<Point> points;
    for (const ShapePoint& p : placed) {
        const Point point{clamp_unit(snapped.x + std::round(p.x - centre.x)),
                          clamp_unit(snapped.y + std::round(p.y - centre.y))};
        // Points that round together would only repeat a move.
        if (points.empty() || points.back() != point) {
            points.push_back(point);
        }
    }
    return points;
}

// Grid units a glyph may span from its lowest to its highest point: the line pitch (64) less
// the room that keeps it off the lines above and below.
constexpr double kTallest = 60.0;
constexpr double kLowest = -14.0;

std::vector<int> encode(const Shape& glyph, Face face, Grid grid, bool set18_rows = false) {
    const double unit = 32.0 / (face.base - face.top);
    const double sx = grid == Grid::kFixed ? unit : unit * 28.0 / 32.0;
    const double sy = grid == Grid::kFixed ? unit : unit * 36.0 / 32.0;
    // The fixed grid centres the glyph on its cell; the proportional grid starts the body (the
    // ink's box) at 0, so that its width is the body's and the gaps lie between bodies.
    const ShapeBox ink = ink_box(glyph);
    const bool blank = glyph.strokes.empty();
    const bool boxed = grid == Grid::kProportional && glyph.box_width > 0;
    const double x_origin = grid == Grid::kFixed ? (glyph.left + glyph.right) / 2.0
                            : boxed              ? (ink.min_x + ink.max_x) / 2.0
                                                 : (blank ? glyph.left : ink.min_x);
    const double x_shift = grid == Grid::kFixed ? 16.0 : boxed ? glyph.box_width / 2 : 0.0;
    // A glyph taller than a line (the large braces and roots) is made smaller to fit one,
    // about the middle of its cell, its foot no lower than a descender.
    double fit = 1.0;
    double low = 0.0;
    if (!blank && (ink.max_y - ink.min_y) * sy > kTallest) {
        fit = kTallest / ((ink.max_y - ink.min_y) * sy);
        low = (face.base - ink.max_y) * sy * fit;
    }
    const double lift = fit < 1.0 ? kLowest - low : 0.0;
    const double x_middle = grid == Grid::kFixed ? 16.0 : (ink.max_x - ink.min_x) * sx / 2;
    std::vector<int> bytes;
    Strokes strokes;
    int min_x = 99;
    int max_x = -99;
    int min_y = 99;
    int max_y = -99;
    const auto on_grid = [&](ShapePoint p) {
        const double gx = (p.x - x_origin) * sx + x_shift;
        return ShapePoint{x_middle + (gx - x_middle) * fit, (face.base - p.y) * sy * fit + lift};
    };
    for (size_t k = 0; k < glyph.strokes.size(); ++k) {
        if (!strokes.empty()) {
            bytes.push_back(0x1C);
        }
        std::vector<ShapePoint> placed;
        for (const ShapePoint& p : glyph.strokes[k]) {
            placed.push_back(on_grid(p));
        }
        strokes.emplace_back();
        const std::vector<Point> points = grid_points(placed, is_mark(glyph, k));
        for (size_t i = 0; i < points.size(); ++i) {
            const auto [x, y] = points[i];
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
            strokes.back().emplace_back(x, y);
            bytes.push_back(x + 128);
            bytes.push_back(y + 128);
            if (i == 0) {
                bytes.push_back(0xE4);
            }
        }
    }
    if (grid == Grid::kFixed) {
        bytes.push_back(0x00);
        return bytes;
    }
    const int width = boxed   ? clamp_unit(glyph.box_width)
                      : blank ? clamp_unit((glyph.right - glyph.left) * sx)
                              : max_x - min_x;
    const int left_class = side_class(strokes, width, min_y, max_y, 0);
    int right_class = side_class(strokes, width, min_y, max_y, 1);
    if (set18_rows) {
        right_class = set18_right_class(right_class);
    }
    const int cx = blank ? 0 : (min_x + max_x) / 2;
    const int cy = blank ? 0 : (min_y + max_y) / 2;
    for (int b : {0xFF, width + 128, left_class, right_class, cx + 128, cy + 128, 0x00}) {
        bytes.push_back(b);
    }
    return bytes;
}

constexpr int kFileFirstCode = 0x20;

// The codes from `first` to `last`, both included.
std::vector<int> code_range(int first, int last) {
    std::vector<int> codes;
    for (int code = first; code <= last; ++code) {
        codes.push_back(code);
    }
    return codes;
}

// A glyph per code; a code without one has none.
using GlyphMap = std::map<int, Shape>;

// The glyphs that a font file holds for the codes: a .jhf file holds the codes from 0x20 on,
// one glyph each, so code c is glyph `first + c - 0x20` (`first` skips the glyphs of an earlier
// table in the same file); a code below 0x20 or past the file's end has none.
GlyphMap from_file(const std::vector<Shape>& glyphs, size_t first, const std::vector<int>& codes) {
    GlyphMap map;
    for (const int code : codes) {
        const size_t index = first + static_cast<size_t>(code - kFileFirstCode);
        if (code >= kFileFirstCode && index < glyphs.size()) {
            map[code] = glyphs[index];
        }
    }
    return map;
}

struct Output {
    std::ostringstream body;
    int next_id = 0;

    // Emits one glyph as a named byte array and returns its name.
    std::string glyph(const std::vector<int>& bytes) {
        const std::string name = "g" + std::to_string(next_id++);
        body << "constexpr uint8_t " << name << "[] = {";
        for (size_t i = 0; i < bytes.size(); ++i) {
            body << (i % 16 == 0 ? "\n    " : " ") << "0x" << std::hex << bytes[i] << std::dec
                 << ",";
        }
        body << "\n};\n";
        return name;
    }

    // A table of one entry per code; `kept` holds rows that must stay exactly as they stand.
    void table(const std::string& name, const GlyphMap& glyphs, const std::vector<int>& codes,
               Face face, Grid grid, const std::map<int, std::vector<int>>& kept = {},
               bool set18_rows = false) {
        std::vector<std::string> names;
        for (const int code : codes) {
            const auto it = kept.find(code);
            const auto shape = glyphs.find(code);
            if (it != kept.end()) {
                names.push_back(glyph(it->second));
            } else if (shape != glyphs.end()) {
                names.push_back(glyph(encode(shape->second, face, grid, set18_rows)));
            } else {
                names.push_back("nullptr");
            }
        }
        body << "extern const uint8_t* const " << name << "[" << codes.size() << "];\n";
        body << "const uint8_t* const " << name << "[" << codes.size() << "] = {";
        for (size_t i = 0; i < names.size(); ++i) {
            body << (i % 8 == 0 ? "\n    " : " ") << names[i] << ",";
        }
        body << "\n};\n\n";
    }

    // A replacement list: {code, glyph} rows ended by a 0 code.
    std::string list(const std::string& name, const GlyphMap& rows, Face face, Grid grid) {
        std::vector<std::string> names;
        for (const auto& [code, shape] : rows) {
            names.push_back(glyph(encode(shape, face, grid)));
        }
        body << "constexpr GlyphReplacement " << name << "[] = {\n";
        size_t i = 0;
        for (const auto& [code, shape] : rows) {
            body << "    {0x" << std::hex << code << std::dec << ", " << names[i++] << "},\n";
        }
        body << "    {0, nullptr},\n};\n\n";
        return name;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: glyph_gen FONT_DIR OUTPUT.cpp\n";
        return 2;
    }
    const std::string dir = argv[1];
    const auto roman = read_jhf(dir + "/rowmans.jhf");
    const auto cyrillic = read_jhf(dir + "/cyrillic.jhf");
    const auto japanese = read_jhf(dir + "/japanese.jhf");
    const auto markers = read_jhf(dir + "/markers.jhf");
    const auto symbolic = read_jhf(dir + "/symbolic.jhf");
    const Face latin{-12, 9};
    const Face tall{-13, 13};

    // The rows the font must keep exactly as they stand.
    const std::map<int, std::vector<int>> fixed_kept = {
        {'A', {0xE4, 0x90, 0xA0, 0xA0, 0x80, 0x1C, 0x84, 0x88, 0xE4, 0x9C, 0x88, 0x00}},
    };
    const std::map<int, std::vector<int>> prop_kept = {
        {'.',
         {0x80, 0x81, 0xE4, 0xFD, 0xB4, 0x81, 0x80, 0xFD, 0xB4, 0x7F, 0x80, 0xFF, 0x82, 0x06, 0x06,
          0x81, 0x81, 0x00}},
        {' ', {0xFF, 0x9C, 0x01, 0x01, 0x80, 0x80, 0x00}},
    };

    const LatinGlyphs latin_glyphs(roman);
    Output out;
    out.body << "// Generated by glyph_gen from the Hershey fonts. Do not edit.\n"
             << "#include \"glyph_tables.h\"\n\nnamespace tolvex {\n\n";
    const std::vector<int> printable = code_range(kFileFirstCode, 0x7F);
    const std::vector<int> all_codes = code_range(0x00, 0x7F);
    const GlyphMap ascii = from_file(roman, 0, printable);
    out.table("glyphs_ascii_fixed", ascii, printable, latin, Grid::kFixed, fixed_kept);
    out.table("glyphs_ascii_prop", ascii, printable, latin, Grid::kProportional, prop_kept);
    const GlyphMap upper_half = latin_glyphs.upper_half();
    out.table("glyphs_set7_fixed", upper_half, printable, latin, Grid::kFixed);
    out.table("glyphs_set7_prop", upper_half, printable, latin, Grid::kProportional);
    const GlyphMap katakana = katakana_half(japanese);
    out.table("glyphs_set8_fixed", katakana, printable, tall, Grid::kFixed);
    out.table("glyphs_set8_prop", katakana, printable, tall, Grid::kProportional, {}, true);
    out.table("glyphs_set99", from_file(symbolic, 0, all_codes), all_codes, latin, Grid::kFixed);
    out.table("glyphs_set126", from_file(cyrillic, 0, all_codes), all_codes, latin, Grid::kFixed);
    // The second half of the Japanese file, its codes again from 0x20.
    out.table("glyphs_set127", from_file(japanese, 96, all_codes), all_codes, tall, Grid::kFixed);
    // The marks "A" to "O" of set 5, then "P", "Q" and "a" to "z" from the symbols.
    const std::vector<int> marks = code_range('A', 'O');
    std::vector<int> set5_rest = {'P', 'Q'};
    for (const int code : code_range('a', 'z')) {
        set5_rest.push_back(code);
    }
    const GlyphMap marker_glyphs = from_file(markers, 0, marks);
    const GlyphMap symbol_glyphs = from_file(symbolic, 0, set5_rest);
    out.table("glyphs_marks_fixed", marker_glyphs, marks, latin, Grid::kFixed);
    out.table("glyphs_marks_prop", marker_glyphs, marks, latin, Grid::kProportional);
    out.table("glyphs_set5_rest_fixed", symbol_glyphs, set5_rest, latin, Grid::kFixed);
    out.table("glyphs_set5_rest_prop", symbol_glyphs, set5_rest, latin, Grid::kProportional);

    // The replacement lists of the national sets, per grid.
    std::string fixed_lists[kBaseSets];
    std::string prop_lists[kBaseSets];
    for (int base = 0; base < kBaseSets; ++base) {
        fixed_lists[base] = prop_lists[base] = "nullptr";
        const NationalSet* set = national_set(base);
        if (set == nullptr) {
            continue;
        }
        const std::string name = "replacements_" + std::to_string(base);
        const GlyphMap fixed_rows = latin_glyphs.replacements(*set, true);
        if (!fixed_rows.empty()) {
            fixed_lists[base] = out.list(name + "_fixed", fixed_rows, latin, Grid::kFixed);
        }
        prop_lists[base] = out.list(name + "_prop", latin_glyphs.replacements(*set, false), latin,
                                    Grid::kProportional);
    }
    for (const char* grid : {"fixed", "prop"}) {
        const std::string* lists = std::string(grid) == "fixed" ? fixed_lists : prop_lists;
        out.body << "extern const GlyphReplacement* const replacements_" << grid << "[" << kBaseSets
                 << "];\nconst GlyphReplacement* const replacements_" << grid << "[" << kBaseSets
                 << "] = {";
        for (int base = 0; base < kBaseSets; ++base) {
            out.body << (base % 5 == 0 ? "\n    " : " ") << lists[base] << ",";
        }
        out.body << "\n};\n\n";
    }
    out.body << "}  // namespace tolvex\n";

    std::ofstream file(argv[2]);
    file << out.body.str();
    return file ? 0 : 1;
}
