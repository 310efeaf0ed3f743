// The dots of every glyph of every set through the built library: each code of a set drawn as a
// label of its own at its own place, read back in the grid units of its font. A dot is a small,
// round, closed stroke that stands apart from the glyph's other strokes (the dots of ":" and
// "i", the rings of a diaeresis, the half-voicing ring of a kana; not the brush ticks of the
// kana, which are long at one end). Each dot is mirror-symmetric about its middle, both ways,
// and the dots of one glyph are alike: the same points about their middles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "plotter_job.h"

namespace {

// Grid units: how close two points count as one, the largest dot, how far a dot stands from
// the other strokes at least, and how much farther from its middle its farthest point may lie
// than its nearest (a ring rounded to the grid keeps within the square's corner, 1.41).
constexpr double kSame = 0.05;
constexpr double kLargestDot = 6.0;
constexpr double kApart = 1.5;
constexpr double kRoundness = 1.6;

// SI0.32: a glyph body 3.2 mm, one font unit 0.1 mm. The glyphs' places are 20 mm apart, 16 to
// a row, the codes 0x21 to 0x7F in order; a glyph's ink (at most 64 units high, a mark 42 units
// back) stays within 8 mm of its place.
constexpr double kFontUnit = 100.0;
constexpr double kPitch = 20000.0;
constexpr double kReach = 8000.0;
constexpr int kColumns = 16;
constexpr int kFirstCode = 0x21;
constexpr int kCodes = 0x7F - kFirstCode + 1;

bool proportional_grid(int set) {
    return (set >= 10 && set <= 29) || (set >= 40 && set <= 59);
}

TracePoint place_of(int i) {
    return {kPitch * (i % kColumns), kPitch * (i / kColumns)};
}

// Each code at its own place, a label of one character each.
std::vector<std::string> glyph_lines(int set) {
    std::vector<std::string> lines = {"IN;", "SI0.32,0.32;", "CS" + std::to_string(set) + ";"};
    for (int i = 0; i < kCodes; ++i) {
        const TracePoint at = place_of(i);
        lines.push_back("PA" + std::to_string(static_cast<long>(at.x / 10)) + "," +
                        std::to_string(static_cast<long>(at.y / 10)) + ";");
        lines.push_back(std::string("LB") + static_cast<char>(kFirstCode + i) + "\x03");
    }
    return lines;
}

// The runs of each glyph, in grid units from its place.
std::vector<std::vector<Stroke>> glyph_runs(int set, const NativeJob& job) {
    const double across = proportional_grid(set) ? kFontUnit * 32 / 28 : kFontUnit;
    const double up = proportional_grid(set) ? kFontUnit * 32 / 36 : kFontUnit;
    std::vector<std::vector<Stroke>> glyphs(kCodes);
    for (const Stroke& run : job.runs) {
        const int column = static_cast<int>(std::floor((run.front().x + kReach) / kPitch));
        const int row = static_cast<int>(std::floor((run.front().y + kReach) / kPitch));
        const int i = row * kColumns + column;
        if (column < 0 || column >= kColumns || row < 0 || i >= kCodes) {
            ADD_FAILURE() << "a stroke away from every place";
            continue;
        }
        const TracePoint at = place_of(i);
        Stroke grid;
        for (const TracePoint& p : run) {
            grid.push_back({(p.x - at.x) / across, (p.y - at.y) / up});
        }
        glyphs[static_cast<size_t>(i)].push_back(grid);
    }
    return glyphs;
}

struct Box {
    TracePoint low;
    TracePoint high;
    TracePoint middle() const { return {(low.x + high.x) / 2, (low.y + high.y) / 2}; }
};

Box box_of(const Stroke& run) {
    Box box{{1e18, 1e18}, {-1e18, -1e18}};
    for (const TracePoint& p : run) {
        box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
        box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
    }
    return box;
}

double distance(TracePoint a, TracePoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double cross(TracePoint o, TracePoint a, TracePoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double point_to_segment(TracePoint p, TracePoint a, TracePoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

double segment_distance(TracePoint a, TracePoint b, TracePoint c, TracePoint d) {
    if (cross(a, b, c) * cross(a, b, d) < 0 && cross(c, d, a) * cross(c, d, b) < 0) {
        return 0;  // they cross
    }
    return std::min({point_to_segment(a, c, d), point_to_segment(b, c, d),
                     point_to_segment(c, a, b), point_to_segment(d, a, b)});
}

double run_distance(const Stroke& s, const Stroke& t) {
    double nearest = 1e18;
    for (size_t i = 0; i < s.size(); ++i) {
        const TracePoint b = s[std::min(i + 1, s.size() - 1)];
        for (size_t j = 0; j < t.size(); ++j) {
            nearest = std::min(nearest,
                               segment_distance(s[i], b, t[j], t[std::min(j + 1, t.size() - 1)]));
        }
    }
    return nearest;
}

bool is_dot(const std::vector<Stroke>& glyph, size_t k) {
    const Stroke& run = glyph[k];
    if (run.size() < 4 || distance(run.front(), run.back()) > kSame) {
        return false;
    }
    const Box box = box_of(run);
    if (box.high.x - box.low.x > kLargestDot || box.high.y - box.low.y > kLargestDot) {
        return false;
    }
    double nearest = 1e18;
    double farthest = 0;
    for (const TracePoint& p : run) {
        nearest = std::min(nearest, distance(p, box.middle()));
        farthest = std::max(farthest, distance(p, box.middle()));
    }
    if (farthest > kRoundness * nearest) {
        return false;
    }
    for (size_t other = 0; other < glyph.size(); ++other) {
        if (other != k && run_distance(run, glyph[other]) < kApart) {
            return false;
        }
    }
    return true;
}

// The points of a dot about its middle.
Stroke about_middle(const Stroke& dot) {
    const TracePoint middle = box_of(dot).middle();
    Stroke points;
    for (const TracePoint& p : dot) {
        points.push_back({p.x - middle.x, p.y - middle.y});
    }
    return points;
}

bool has_point(const Stroke& points, TracePoint p) {
    return std::any_of(points.begin(), points.end(),
                       [&](TracePoint q) { return distance(p, q) <= kSame; });
}

bool mirror_symmetric(const Stroke& dot) {
    const Stroke points = about_middle(dot);
    return std::all_of(points.begin(), points.end(), [&](TracePoint p) {
        return has_point(points, {-p.x, p.y}) && has_point(points, {p.x, -p.y});
    });
}

bool alike(const Stroke& a, const Stroke& b) {
    const Stroke pa = about_middle(a);
    const Stroke pb = about_middle(b);
    return std::all_of(pa.begin(), pa.end(), [&](TracePoint p) { return has_point(pb, p); }) &&
           std::all_of(pb.begin(), pb.end(), [&](TracePoint p) { return has_point(pa, p); });
}

std::vector<Stroke> dots_of(const std::vector<Stroke>& glyph) {
    std::vector<Stroke> dots;
    for (size_t k = 0; k < glyph.size(); ++k) {
        if (is_dot(glyph, k)) {
            dots.push_back(glyph[k]);
        }
    }
    return dots;
}

// What is wrong with the dots of one glyph: its lopsided dots and whether they differ.
std::string dot_faults(const std::vector<Stroke>& dots) {
    std::string faults;
    for (const Stroke& dot : dots) {
        if (!mirror_symmetric(dot)) {
            const Box box = box_of(dot);
            char text[96];
            std::snprintf(text, sizeof text, " a lopsided dot at x %.1f to %.1f, y %.1f to %.1f;",
                          box.low.x, box.high.x, box.low.y, box.high.y);
            faults += text;
        }
    }
    if (std::any_of(dots.begin(), dots.end(),
                    [&](const Stroke& dot) { return !alike(dot, dots.front()); })) {
        faults += " dots of two shapes;";
    }
    return faults;
}

class GlyphDots : public testing::TestWithParam<int> {};

TEST_P(GlyphDots, AreSymmetricAndAlike) {
    const NativeJob job = run_native(1, glyph_lines(GetParam()));

    ASSERT_EQ(0, job.error);
    ASSERT_FALSE(job.runs.empty());
    const std::vector<std::vector<Stroke>> glyphs = glyph_runs(GetParam(), job);
    int dotted = 0;
    for (int i = 0; i < kCodes; ++i) {
        const std::vector<Stroke> dots = dots_of(glyphs[static_cast<size_t>(i)]);
        dotted += dots.empty() ? 0 : 1;
        const std::string faults = dot_faults(dots);
        EXPECT_TRUE(faults.empty()) << "code 0x" << std::hex << kFirstCode + i << ":" << faults;
    }
    // Every set has dotted glyphs (":" and "!", or the three dots of "therefore" in set 99).
    EXPECT_GT(dotted, 0) << "no dot found";
}

// Every set a label can designate: 0 to 59 and 99.
std::vector<int> designated_sets() {
    std::vector<int> sets;
    for (int set = 0; set <= 59; ++set) {
        sets.push_back(set);
    }
    sets.push_back(99);
    return sets;
}

INSTANTIATE_TEST_SUITE_P(Sets, GlyphDots, testing::ValuesIn(designated_sets()),
                         [](const auto& info) { return "set" + std::to_string(info.param); });

}  // namespace
