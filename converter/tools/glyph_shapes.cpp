/*
 * Reads stroke glyphs from a font file and composes new ones from them. The operations take shapes
 * by value or const reference and return a new one, so calls can be nested and a source glyph
 * stays as it was. Since y grows downward, "above" means a smaller y throughout. Accents are drawn
 * about x 0 with their foot near y 0, then shifted over the ink box of a letter and joined to its
 * strokes. The distance helpers serve the test that tells a free-standing mark from a part of the
 * letter.
 */
#include "glyph_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <numbers>

// Gathers text lines into a record until it holds the 8 header characters and two characters per
// counted pair, then decodes it and starts the next. With a count of 9 the body needs 18
// characters; a first pair "MW" gives the bounds -5 and 5. A file that cannot be opened ends the
// program.
std::vector<Shape> read_jhf(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "glyph_gen: cannot read " << path << "\n";
        std::exit(1);
    }
    std::vector<Shape> glyphs;
    std::string line;
    std::string record;
    while (std::getline(in, line)) {
        // A carriage return left on a wrapped line would count as a body character and put every
        // later pair out of step.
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
        Shape glyph;
        glyph.left = body[0] - 'R';
        glyph.right = body[1] - 'R';
        glyph.strokes.emplace_back();
        for (int i = 1; i < count; ++i) {
            const char a = body[2 * i];
            const char b = body[2 * i + 1];
            if (a == ' ' && b == 'R') {
                glyph.strokes.emplace_back();
            } else {
                glyph.strokes.back().push_back({double(a - 'R'), double(b - 'R')});
            }
        }
        // An empty stroke has an inverted ink box, which would pass the size tests in without_dots
        // and is_mark.
        std::erase_if(glyph.strokes, [](const auto& stroke) { return stroke.empty(); });
        glyphs.push_back(glyph);
        record.clear();
    }
    return glyphs;
}

// Covers the stroke points and ignores the cell bounds. Without points the box stays inverted,
// minimum 1e9 and maximum -1e9, so its width is negative and its middle is 0.
ShapeBox ink_box(const Shape& shape) {
    ShapeBox box{1e9, -1e9, 1e9, -1e9};
    for (const auto& stroke : shape.strokes) {
        for (const ShapePoint& p : stroke) {
            box = {std::min(box.min_x, p.x), std::max(box.max_x, p.x), std::min(box.min_y, p.y),
                   std::max(box.max_y, p.y)};
        }
    }
    return box;
}

namespace {

// Moves the stroke points only; a caller whose change also affects the cell adjusts left and right
// itself.
template <typename Map>
Shape mapped(Shape shape, Map map) {
    for (auto& stroke : shape.strokes) {
        for (ShapePoint& p : stroke) {
            p = map(p);
        }
    }
    return shape;
}

// Small letters: the x-height and the room an accent keeps above the ink.
constexpr double kXHeight = -5.0;
constexpr double kCapLine = -12.0;
constexpr double kAccentRoom = 2.0;
// The body of a small letter on the proportional grid ("e", "o"), in grid units.
constexpr double kLetterBody = 16.0;
// A mark is at most this high and wide, and this far from the other strokes at least: the
// strokes of the fonts that meet or run beside another keep less than one unit between them.
constexpr double kMarkSize = 4.0;
constexpr double kMarkClearance = 1.5;

// The sign tells on which side of the line from o to a the point b lies; 0 means all three are in
// line.
double cross(ShapePoint o, ShapePoint a, ShapePoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// t is the place of the nearest point along the segment, clamped to its ends. For p (5, 3) and a
// segment from (0, 0) to (4, 0), t is 20 / 16, held to 1, so the distance is measured from (4, 0).
// A segment of length 0 is treated as the point a.
double point_to_segment(ShapePoint p, ShapePoint a, ShapePoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Segments that do not cross are nearest at an end of one of them, so four point distances
// suffice. Touching or overlapping segments fail the strict sign test but still get 0 from those
// distances.
double segment_distance(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d) {
    const double ab_c = cross(a, b, c);
    const double ab_d = cross(a, b, d);
    const double cd_a = cross(c, d, a);
    const double cd_b = cross(c, d, b);
    if (ab_c * ab_d < 0 && cd_a * cd_b < 0) {
        return 0;  // they cross
    }
    return std::min({point_to_segment(a, c, d), point_to_segment(b, c, d),
                     point_to_segment(c, a, b), point_to_segment(d, a, b)});
}

// The last vertex is paired with itself, so a stroke of a single point is measured too. An empty
// stroke yields 1e9.
double stroke_distance(const std::vector<ShapePoint>& s, const std::vector<ShapePoint>& t) {
    double nearest = 1e9;
    for (size_t i = 0; i < s.size(); ++i) {
        const ShapePoint a = s[i];
        const ShapePoint b = s[std::min(i + 1, s.size() - 1)];
        for (size_t j = 0; j < t.size(); ++j) {
            nearest =
                std::min(nearest, segment_distance(a, b, t[j], t[std::min(j + 1, t.size() - 1)]));
        }
    }
    return nearest;
}

}  // namespace

Shape shifted(Shape shape, double dx, double dy) {
    shape.left += dx;
    shape.right += dx;
    return mapped(shape, [&](ShapePoint p) { return ShapePoint{p.x + dx, p.y + dy}; });
}

Shape scaled(Shape shape, double fx, double fy, double x, double y) {
    shape.left = x + (shape.left - x) * fx;
    shape.right = x + (shape.right - x) * fx;
    return mapped(shape, [&](ShapePoint p) {
        return ShapePoint{x + (p.x - x) * fx, y + (p.y - y) * fy};
    });
}

// The ink box is the same after the half turn, so the cell bounds can stay: with ink from -3 to 5
// the middle is 1, and a point at -3 goes to 5.
Shape turned(Shape shape) {
    const ShapeBox box = ink_box(shape);
    const double cx = (box.min_x + box.max_x) / 2;
    const double cy = (box.min_y + box.max_y) / 2;
    return mapped(shape, [&](ShapePoint p) { return ShapePoint{2 * cx - p.x, 2 * cy - p.y}; });
}

// Apart from the bounds and strokes, the result keeps the fields of a, so a box_width set on b is
// dropped.
Shape joined(Shape a, const Shape& b) {
    a.left = std::min(a.left, b.left);
    a.right = std::max(a.right, b.right);
    a.strokes.insert(a.strokes.end(), b.strokes.begin(), b.strokes.end());
    return a;
}

// A stroke counts as shared only with the same points in the same order, compared exactly; one
// shifted or drawn backwards is kept. The result retains the cell of a.
Shape difference(const Shape& a, const Shape& b) {
    Shape out = a;
    out.strokes.clear();
    for (const auto& stroke : a.strokes) {
        const bool shared = std::any_of(b.strokes.begin(), b.strokes.end(), [&](const auto& other) {
            return other.size() == stroke.size() &&
                   std::equal(other.begin(), other.end(), stroke.begin(),
                              [](ShapePoint p, ShapePoint q) { return p.x == q.x && p.y == q.y; });
        });
        if (!shared) {
            out.strokes.push_back(stroke);
        }
    }
    return out;
}

// Goes by size alone, so any small stroke is dropped, even one that touches the letter; is_mark
// also asks for clearance.
Shape without_dots(Shape shape, double size) {
    std::erase_if(shape.strokes, [&](const auto& stroke) {
        const ShapeBox box = ink_box(Shape{0, 0, {stroke}});
        return box.max_x - box.min_x <= size && box.max_y - box.min_y <= size;
    });
    return shape;
}

// The index must be valid. The cheap size test comes first; a stroke exactly 1.5 units from
// another is already too near to be a mark.
bool is_mark(const Shape& shape, size_t stroke) {
    const auto& mark = shape.strokes[stroke];
    const ShapeBox box = ink_box(Shape{0, 0, {mark}});
    if (box.max_x - box.min_x > kMarkSize || box.max_y - box.min_y > kMarkSize) {
        return false;
    }
    for (size_t other = 0; other < shape.strokes.size(); ++other) {
        if (other != stroke && stroke_distance(mark, shape.strokes[other]) <= kMarkClearance) {
            return false;
        }
    }
    return true;
}

Shape ring(double x, double y, double radius) {
    std::vector<ShapePoint> points;
    // Nine points for eight sides: the last lies a full turn after the first and closes the ring.
    // The half step keeps the corners off the axes.
    for (int i = 0; i <= 8; ++i) {
        const double a = (i + 0.5) * std::numbers::pi / 4;
        points.push_back({x + radius * std::cos(a), y + radius * std::sin(a)});
    }
    return Shape{x - radius, x + radius, {points}};
}

Shape polyline(std::vector<ShapePoint> points, double left, double right) {
    return Shape{left, right, {std::move(points)}};
}

Shape accent_shape(Accent accent) {
    switch (accent) {
        case Accent::kAcute:
            return polyline({{-1.5, 0}, {1.5, -3}}, -1.5, 1.5);
        case Accent::kGrave:
            return polyline({{1.5, 0}, {-1.5, -3}}, -1.5, 1.5);
        case Accent::kCircumflex:
            return polyline({{-3, 0}, {0, -3}, {3, 0}}, -3, 3);
        case Accent::kDiaeresis:
            return joined(ring(-2.5, -1, 0.7), ring(2.5, -1, 0.7));
        case Accent::kTilde:
            return polyline(
                {{-3.5, -0.5}, {-2.5, -2}, {-1, -2.2}, {1, -0.5}, {2.5, -0.3}, {3.5, -2}}, -3.5,
                3.5);
        case Accent::kRing:
            return ring(0, -1.6, 1.6);
        case Accent::kMacron:
            return polyline({{-3.5, -1}, {3.5, -1}}, -3.5, 3.5);
    }
    return {};
}

// The accent is centred on the ink, not on the cell. A small letter gets its foot line at -5 - 2 =
// -7 whatever its height; a capital gets -14, or higher if its ink rises above -12.
Shape accented(const Shape& letter, Accent accent, bool capital) {
    const ShapeBox box = ink_box(letter);
    // A small letter that rises above its x-height (a dotless "i" does not) keeps the accent
    // above the x-height all the same, as the dotted letters do.
    const double top = capital ? std::min(box.min_y, kCapLine) : kXHeight;
    const Shape mark =
        shifted(accent_shape(accent), (box.min_x + box.max_x) / 2, top - kAccentRoom);
    // Joining may widen the cell to a broad accent, so the letter's own bounds are put back and
    // its spacing does not change.
    Shape out = joined(letter, mark);
    out.left = letter.left;
    out.right = letter.right;
    return out;
}

// The foot line is at -12 - 2 + 1 = -13, one unit lower than over a capital of normal height.
Shape accent_alone(Accent accent) {
    Shape mark = shifted(accent_shape(accent), 0, kCapLine - kAccentRoom + 1);
    mark.left = -5;
    mark.right = 5;
    mark.box_width = kLetterBody;
    return mark;
}

// The hook hangs from the lowest ink at the middle of the letter: with the base line at 9 it runs
// from y 9 to 13.5. It is given the letter's bounds, so joining leaves the cell unchanged.
Shape with_cedilla(const Shape& letter) {
    const ShapeBox box = ink_box(letter);
    const double x = (box.min_x + box.max_x) / 2;
    const Shape hook = polyline({{x, box.max_y},
                                 {x, box.max_y + 1.5},
                                 {x + 2, box.max_y + 2.5},
                                 {x - 1.5, box.max_y + 4.5}},
                                letter.left, letter.right);
    return joined(letter, hook);
}
