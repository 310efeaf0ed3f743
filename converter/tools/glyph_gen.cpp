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

// Spacing classes of the proportional grid: 1 plain, 2 open diagonal side (A, V, W, Y and their
// kin), 3 overhanging top (T, F, P) or foot (L), 6 punctuation.
std::pair<int, int> spacing_classes(int code) {
    static const std::map<int, std::pair<int, int>> classes = {
        {'A', {2, 2}}, {'V', {2, 2}}, {'W', {2, 2}}, {'Y', {2, 2}}, {'v', {2, 2}},
        {'w', {2, 2}}, {'y', {2, 2}}, {'T', {3, 3}}, {'F', {1, 3}}, {'P', {1, 3}},
        {'L', {1, 3}}, {'.', {6, 6}}, {',', {6, 6}}, {':', {6, 6}}, {';', {6, 6}},
    };
    const auto it = classes.find(code);
    return it != classes.end() ? it->second : std::pair<int, int>{1, 1};
}

std::vector<int> encode(const HersheyGlyph& glyph, Face face, Grid grid, int code) {
    const double unit = 32.0 / (face.base - face.top);
    const double sx = grid == Grid::kFixed ? unit : unit * 28.0 / 32.0;
    const double sy = grid == Grid::kFixed ? unit : unit * 36.0 / 32.0;
    const double x_origin = grid == Grid::kFixed ? (glyph.left + glyph.right) / 2.0 : glyph.left;
    const double x_shift = grid == Grid::kFixed ? 16.0 : 0.0;
    std::vector<int> bytes;
    bool first = true;
    double min_x = 1e9;
    double max_x = -1e9;
    double min_y = 1e9;
    double max_y = -1e9;
    for (const auto& stroke : glyph.strokes) {
        if (stroke.empty()) {
            continue;
        }
        if (!first) {
            bytes.push_back(0x1C);
        }
        for (size_t i = 0; i < stroke.size(); ++i) {
            const int x = clamp_unit((stroke[i].first - x_origin) * sx + x_shift);
            const int y = clamp_unit((face.base - stroke[i].second) * sy);
            min_x = std::min<double>(min_x, x);
            max_x = std::max<double>(max_x, x);
            min_y = std::min<double>(min_y, y);
            max_y = std::max<double>(max_y, y);
            bytes.push_back(x + 128);
            bytes.push_back(y + 128);
            if (i == 0) {
                bytes.push_back(0xE4);
            }
        }
        first = false;
    }
    if (grid == Grid::kFixed) {
        bytes.push_back(0x00);
        return bytes;
    }
    const int width = clamp_unit((glyph.right - glyph.left) * sx);
    const auto [left_class, right_class] = spacing_classes(code);
    const int cx = first ? 0 : clamp_unit((min_x + max_x) / 2.0);
    const int cy = first ? 0 : clamp_unit((min_y + max_y) / 2.0);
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
               const std::map<int, std::vector<int>>& kept = {}) {
        std::vector<std::string> names;
        for (const int code : codes) {
            const size_t index = first + static_cast<size_t>(code - kFileFirstCode);
            const auto it = kept.find(code);
            if (it != kept.end()) {
                names.push_back(glyph(it->second));
            } else if (code >= kFileFirstCode && index < glyphs.size()) {
                names.push_back(glyph(encode(glyphs[index], face, grid, code)));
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
    const std::vector<int> printable = code_range(0x20, 0x7F);
    const std::vector<int> all_codes = code_range(0x00, 0x7F);
    out.table("glyphs_ascii_fixed", roman, 0, printable, latin, Grid::kFixed, fixed_kept);
    out.table("glyphs_ascii_prop", roman, 0, printable, latin, Grid::kProportional, prop_kept);
    out.table("glyphs_set7_fixed", greek, 0, printable, latin, Grid::kFixed);
    out.table("glyphs_set7_prop", greek, 0, printable, latin, Grid::kProportional);
    out.table("glyphs_set8_fixed", japanese, 0, printable, tall, Grid::kFixed);
    out.table("glyphs_set8_prop", japanese, 0, printable, tall, Grid::kProportional);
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
