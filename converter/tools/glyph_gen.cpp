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

namespace {

struct HersheyGlyph {
    int left = 0;
    int right = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;  // y grows downward
};

// A .jhf file: per glyph a 5-digit number, a 3-digit vertex count (the bounds pair included),
// then the vertices as letter pairs offset by 'R'; " R" lifts the pen. Long glyphs wrap.
std::vector<HersheyGlyph> read_jhf(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "glyph_gen: cannot read " << path << "\n";
        std::exit(1);
    }
    std::vector<HersheyGlyph> glyphs;
    std::string line;
    std::string record;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        record += line;
        if (record.size() < 8) {
            continue;
        }
        const int count = std::stoi(record.substr(5, 3));
        const std::string body = record.substr(8);
        if (static_cast<int>(body.size()) < 2 * count) {
            continue;
        }
        HersheyGlyph glyph;
        glyph.left = body[0] - 'R';
        glyph.right = body[1] - 'R';
        glyph.strokes.emplace_back();
        for (int i = 1; i < count; ++i) {
            const char a = body[2 * i];
            const char b = body[2 * i + 1];
            if (a == ' ' && b == 'R') {
                glyph.strokes.emplace_back();
            } else {
                glyph.strokes.back().emplace_back(a - 'R', b - 'R');
            }
        }
        glyphs.push_back(glyph);
        record.clear();
    }
    return glyphs;
}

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

std::vector<int> encode(const HersheyGlyph& glyph, Face face, Grid grid, bool set18_rows) {
    const double unit = 32.0 / (face.base - face.top);
    const double sx = grid == Grid::kFixed ? unit : unit * 28.0 / 32.0;
    const double sy = grid == Grid::kFixed ? unit : unit * 36.0 / 32.0;
    // The fixed grid centres the glyph on its cell; the proportional grid starts the body (the
    // ink's box) at 0, so that its width is the body's and the gaps lie between bodies.
    double ink_left = 1e9;
    for (const auto& stroke : glyph.strokes) {
        for (const auto& point : stroke) {
            ink_left = std::min<double>(ink_left, point.first);
        }
    }
    if (ink_left > 1e8) {
        ink_left = glyph.left;
    }
    const double x_origin = grid == Grid::kFixed ? (glyph.left + glyph.right) / 2.0 : ink_left;
    const double x_shift = grid == Grid::kFixed ? 16.0 : 0.0;
    std::vector<int> bytes;
    Strokes strokes;
    int min_x = 99;
    int max_x = -99;
    int min_y = 99;
    int max_y = -99;
    for (const auto& stroke : glyph.strokes) {
        if (stroke.empty()) {
            continue;
        }
        if (!strokes.empty()) {
            bytes.push_back(0x1C);
        }
        strokes.emplace_back();
        for (size_t i = 0; i < stroke.size(); ++i) {
            const int x = clamp_unit((stroke[i].first - x_origin) * sx + x_shift);
            const int y = clamp_unit((face.base - stroke[i].second) * sy);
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
    const bool blank = strokes.empty();
    const int width = blank ? clamp_unit((glyph.right - glyph.left) * sx) : max_x - min_x;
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

    // A table of one entry per code: the glyph that the font file holds for it. A .jhf file
    // holds the codes from 0x20 on, one glyph each, so code c is glyph `first + c - 0x20`
    // (`first` skips the glyphs of an earlier table in the same file); a code below 0x20 or
    // past the file's end has none.
    void table(const std::string& name, const std::vector<HersheyGlyph>& glyphs, size_t first,
               const std::vector<int>& codes, Face face, Grid grid,
               const std::map<int, std::vector<int>>& kept = {}, bool set18_rows = false) {
        std::vector<std::string> names;
        for (const int code : codes) {
            const size_t index = first + static_cast<size_t>(code - kFileFirstCode);
            const auto it = kept.find(code);
            if (it != kept.end()) {
                names.push_back(glyph(it->second));
            } else if (code >= kFileFirstCode && index < glyphs.size()) {
                names.push_back(glyph(encode(glyphs[index], face, grid, set18_rows)));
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
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: glyph_gen FONT_DIR OUTPUT.cpp\n";
        return 2;
    }
    const std::string dir = argv[1];
    const auto roman = read_jhf(dir + "/rowmans.jhf");
    const auto greek = read_jhf(dir + "/greek.jhf");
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

    Output out;
    out.body << "// Generated by glyph_gen from the Hershey fonts. Do not edit.\n"
             << "#include <cstdint>\n\nnamespace tolvex {\n\n";
    const std::vector<int> printable = code_range(kFileFirstCode, 0x7F);
    const std::vector<int> all_codes = code_range(0x00, 0x7F);
    out.table("glyphs_ascii_fixed", roman, 0, printable, latin, Grid::kFixed, fixed_kept);
    out.table("glyphs_ascii_prop", roman, 0, printable, latin, Grid::kProportional, prop_kept);
    out.table("glyphs_set7_fixed", greek, 0, printable, latin, Grid::kFixed);
    out.table("glyphs_set7_prop", greek, 0, printable, latin, Grid::kProportional);
    out.table("glyphs_set8_fixed", japanese, 0, printable, tall, Grid::kFixed);
    out.table("glyphs_set8_prop", japanese, 0, printable, tall, Grid::kProportional, {}, true);
    out.table("glyphs_set99", symbolic, 0, all_codes, latin, Grid::kFixed);
    out.table("glyphs_set126", cyrillic, 0, all_codes, latin, Grid::kFixed);
    // The second half of the Japanese file, its codes again from 0x20.
    out.table("glyphs_set127", japanese, 96, all_codes, tall, Grid::kFixed);
    // The marks "A" to "O" of set 5, then "P", "Q" and "a" to "z" from the symbols.
    const std::vector<int> marks = code_range('A', 'O');
    std::vector<int> set5_rest = {'P', 'Q'};
    for (const int code : code_range('a', 'z')) {
        set5_rest.push_back(code);
    }
    out.table("glyphs_marks_fixed", markers, 0, marks, latin, Grid::kFixed);
    out.table("glyphs_marks_prop", markers, 0, marks, latin, Grid::kProportional);
    out.table("glyphs_set5_rest_fixed", symbolic, 0, set5_rest, latin, Grid::kFixed);
    out.table("glyphs_set5_rest_prop", symbolic, 0, set5_rest, latin, Grid::kProportional);
    out.body << "}  // namespace tolvex\n";

    std::ofstream file(argv[2]);
    file << out.body.str();
    return file ? 0 : 1;
}
