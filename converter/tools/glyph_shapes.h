// Glyph shapes in the units of the Hershey fonts (y grows downward) and the operations that
// compose new glyphs from them: moving, scaling and turning strokes, and the accents and marks
// that the national and Latin characters add to a letter.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ShapePoint {
    double x;
    double y;
};
using ShapeStrokes = std::vector<std::vector<ShapePoint>>;

// One glyph: its strokes and the left and right bounds of its cell.
struct Shape {
    double left = 0;
    double right = 0;
    ShapeStrokes strokes;
    // On the proportional grid, a body this many grid units wide with the ink in its middle,
    // in place of the ink's own box (0: the ink's box).
    double box_width = 0;
};

struct ShapeBox {
    double min_x, max_x, min_y, max_y;
};

// A .jhf file: per glyph a 5-digit number, a 3-digit vertex count (the bounds pair included),
// then the vertices as letter pairs offset by 'R'; " R" lifts the pen. Long glyphs wrap.
std::vector<Shape> read_jhf(const std::string& path);

ShapeBox ink_box(const Shape& shape);
Shape shifted(Shape shape, double dx, double dy);
// Scaled about the point (x, y).
Shape scaled(Shape shape, double fx, double fy, double x, double y);
// Turned half a circle about the middle of the ink.
Shape turned(Shape shape);
// The strokes of both, in the wider cell of the two.
Shape joined(Shape a, const Shape& b);
// The strokes of a that b does not have (the marks that a voiced kana adds to its plain one).
Shape difference(const Shape& a, const Shape& b);
// Without the strokes whose ink is at most `size` high and wide (the dot of "i" and "j").
Shape without_dots(Shape shape, double size);
// Whether a stroke of the shape is a mark: a dot, a ring or a tick at most four units high and
// wide that stands apart from every other stroke (the dot of "i", the rings of a diaeresis,
// the voicing ticks of a kana).
bool is_mark(const Shape& shape, size_t stroke);
// A closed ring of eight sides, its sides facing the axes: a small ring whose corners stood on
// the diagonals would come out of the rounding to the grid as a square.
Shape ring(double x, double y, double radius);
Shape polyline(std::vector<ShapePoint> points, double left, double right);

// The accents, each centred on x 0 with its foot on y 0.
enum class Accent { kAcute, kGrave, kCircumflex, kDiaeresis, kTilde, kRing, kMacron };
Shape accent_shape(Accent accent);
// A letter of the Latin face (cap line -12, x-height -5, base line 9) with the accent above
// its ink, a capital's accent higher than a small letter's.
Shape accented(const Shape& letter, Accent accent, bool capital);
// The accent alone, standing above the capital line so that it clears every letter it
// combines with; on the proportional grid it has the body of a letter, the ink in its middle,
// so that it stands over the letter whose place it takes.
Shape accent_alone(Accent accent);
Shape with_cedilla(const Shape& letter);
