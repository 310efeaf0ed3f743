// Labels through their entry points: glyphs at their cells, direction, slant, proportional
// gaps, line feed and carriage return, character sets, the telling rows of the font, codes no
// set holds, and the label commands' checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figure_fixture.h"
#include "font.h"
#include "frame.h"
#include "label_draw.h"
#include "label_layout.h"
#include "label_state.h"
#include "labels.h"
#include "move_layer.h"
#include "pen_layer.h"

namespace {

using namespace tolvex;
using Runs = std::vector<std::vector<TracePoint>>;

// SI0.5,0.8: a glyph body 5 mm wide and 8 mm high, so one font unit is 156.25 across and 250 up
// and a cell is 7500 wide.
constexpr double kSx = 5000.0 / 32.0;
constexpr double kSy = 8000.0 / 32.0;
constexpr double kCell = 48.0 * kSx;
constexpr double kTolerance = 2.0;
constexpr float kX0 = 10000.0f;
constexpr float kY0 = 20000.0f;

// How many strokes (pen-down codes) a glyph has.
int pen_downs(int code, int set) {
    const uint8_t* glyph = glyph_lookup(code, set);
    if (glyph == nullptr) {
        return 0;
    }
    int count = 0;
    for (int i = 0; glyph[i] != 0x00 && glyph[i] != 0xFF; i += glyph_code_length(glyph[i])) {
        count += glyph[i] == 0xE4 ? 1 : 0;
    }
    return count;
}

class Label : public FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        label_defaults();
        label_cr_clear();
        text("0.5,0.8;");
        ASSERT_EQ(0, label_cmd_si());
    }

    static void label(const std::string& label_text) {
        text(label_text.c_str());
        EXPECT_EQ(0, label_cmd_lb());
    }

    // A second label at the same start, as a new line would begin.
    static void again_at_start() {
        lift_to(kX0, kY0);
        label_cr_clear();
    }

    static void expect_same(const std::vector<TracePoint>& expected,
                            const std::vector<TracePoint>& run, double dx = 0.0, double dy = 0.0) {
        ASSERT_EQ(expected.size(), run.size());
        for (size_t i = 0; i < run.size(); ++i) {
            EXPECT_NEAR(expected[i].x + dx, run[i].x, kTolerance) << "point " << i;
            EXPECT_NEAR(expected[i].y + dy, run[i].y, kTolerance) << "point " << i;
        }
    }
};

// "ABC" then ETX: each glyph inside its own cell, as many strokes as the glyphs hold, and the
// pen left up at the start of the fourth cell.
TEST_F(Label, ThreeGlyphsAtTheirCells) {
    lift_to(kX0, kY0);
    label("ABC\x03");

    const Runs runs = strokes();
    const std::vector<int> counts = {pen_downs('A', 0), pen_downs('B', 0), pen_downs('C', 0)};
    ASSERT_EQ(static_cast<size_t>(counts[0] + counts[1] + counts[2]), runs.size());
    size_t next = 0;
    for (int glyph = 0; glyph < 3; ++glyph) {
        const double left = kX0 + glyph * kCell;
        for (int i = 0; i < counts[glyph]; ++i, ++next) {
            for (const TracePoint& p : runs[next]) {
                EXPECT_GE(p.x, left - 2 * kSx) << "glyph " << glyph;
                EXPECT_LE(p.x, left + 34 * kSx) << "glyph " << glyph;
                EXPECT_GE(p.y, kY0 - kTolerance) << "glyph " << glyph;
                EXPECT_LE(p.y, kY0 + 32 * kSy + kTolerance) << "glyph " << glyph;
            }
        }
    }
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_NEAR(kX0 + 3 * kCell, x, kTolerance);
    EXPECT_NEAR(kY0, y, kTolerance);
}

// The kind 0 "A" is kept as written: up to (16, 32), down to (32, 0), and the bar from (4, 8)
// to (28, 8), its first stroke starting at the origin.
TEST_F(Label, TellingRowADrawsItsStrokes) {
    lift_to(kX0, kY0);
    label("A\x03");

    const Runs runs = strokes();
    ASSERT_EQ(2u, runs.size());
    expect_same({{0, 0}, {16 * kSx, 32 * kSy}, {32 * kSx, 0}}, runs[0], kX0, kY0);
    expect_same({{4 * kSx, 8 * kSy}, {28 * kSx, 8 * kSy}}, runs[1], kX0, kY0);
}

// The proportional "." is two clockwise half circles about (1, 1): every point on that circle
// of the 28 x 36 grid; the proportional blank draws nothing and advances 28 + 14 grid units.
TEST_F(Label, TellingRowsOfTheProportionalFont) {
    text("10;");
    ASSERT_EQ(0, label_cmd_cs());
    lift_to(kX0, kY0);
    label(". \x03");

    const double across = 32.0 / 28.0 * kSx;
    const double up = 32.0 / 36.0 * kSy;
    const Runs runs = strokes();
    ASSERT_EQ(1u, runs.size());
    ASSERT_GT(runs[0].size(), 4u);
    for (const TracePoint& p : runs[0]) {
        const double u = (p.x - kX0) / across - 1.0;
        const double v = (p.y - kY0) / up - 1.0;
        EXPECT_NEAR(1.0, std::hypot(u, v), 0.05);
    }
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_NEAR(kX0 + (2 + 14 + 28 + 14) * across - 14 * across, x, kTolerance);
}

struct TurnCase {
    const char* name;
    const char* direction;  // "DI" values
    float slant;
    double xx, xy, yx, yy;  // where a point (x, y) of the upright label goes
};

class LabelTurn : public Label, public testing::WithParamInterface<TurnCase> {};

// The same text drawn upright and then turned or slanted: every stroke point maps by the
// direction's rotation or the slant's shear about the start.
TEST_P(LabelTurn, StrokesFollowDirectionAndSlant) {
    const TurnCase& c = GetParam();
    lift_to(kX0, kY0);
    label("AK\x03");
    again_at_start();
    text(c.direction);
    ASSERT_EQ(0, label_cmd_di());
    const std::string slant = std::to_string(c.slant) + ";";
    text(slant.c_str());
    ASSERT_EQ(0, label_cmd_sl());
    label("AK\x03");

    const Runs runs = strokes();
    ASSERT_EQ(0u, runs.size() % 2);
    const size_t half = runs.size() / 2;
    for (size_t r = 0; r < half; ++r) {
        std::vector<TracePoint> expected;
        for (const TracePoint& p : runs[r]) {
            const double x = p.x - kX0;
            const double y = p.y - kY0;
            expected.push_back({kX0 + c.xx * x + c.xy * y, kY0 + c.yx * x + c.yy * y});
        }
        expect_same(expected, runs[half + r]);
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, LabelTurn,
                         testing::Values(TurnCase{"up", "0,1;", 0.0f, 0, -1, 1, 0},
                                         TurnCase{"backward", "-2,0;", 0.0f, -1, 0, 0, -1},
                                         TurnCase{"slanted", "1,0;", 1.0f, 1, 1, 0, 1},
                                         TurnCase{"slanted_up", "0,3;", 0.5f, 0, -1, 1, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the proportional font the second glyph keeps the gap of the class tables after the first:
// "AV" (a side open at the top beside one open at the bottom) closer than "AB".
TEST_F(Label, ProportionalGapsFollowTheClassTables) {
    text("10;");
    ASSERT_EQ(0, label_cmd_cs());
    const double unit = 32.0 / 28.0 * kSx;
    const GlyphMetrics a = glyph_metrics(glyph_lookup('A', 10));
    const int a_runs = pen_downs('A', 10);

    struct Pair {
        char second;
        int gap;  // grid units kept between the glyph bodies
    };
    // A's right side is open at the top (class 12: value 2, group 3), V's left side open at the
    // bottom (class 16: value 2, group 4), and that pair of groups keeps 7 less; B's left side is
    // straight (class 1: value 0, group 1), and a straight side beside an open one keeps 6 less.
    ASSERT_EQ(12, a.right_class);
    ASSERT_EQ(16, glyph_metrics(glyph_lookup('V', 10)).left_class);
    ASSERT_EQ(1, glyph_metrics(glyph_lookup('B', 10)).left_class);
    for (const Pair pair : {Pair{'V', 14 - 2 - 2 - 7}, Pair{'B', 14 - 2 - 0 - 6}}) {
        SCOPED_TRACE(pair.second);
        SetUp();
        text("10;");
        ASSERT_EQ(0, label_cmd_cs());
        lift_to(kX0, kY0);
        label(std::string(1, pair.second) + "\x03");
        again_at_start();
        label(std::string("A") + pair.second + "\x03");

        const Runs runs = strokes();
        const auto alone = static_cast<size_t>(pen_downs(pair.second, 10));
        ASSERT_EQ(alone * 2 + static_cast<size_t>(a_runs), runs.size());
        for (size_t r = 0; r < alone; ++r) {
            expect_same(runs[r], runs[alone + static_cast<size_t>(a_runs) + r],
                        (a.width + pair.gap) * unit, 0.0);
        }
    }
}

// CR returns to the start of the line and LF goes one line (64 units) down: "CD" after them
// lies where "CD" starts a label one line lower.
TEST_F(Label, CarriageReturnAndLineFeedStartTheNextLine) {
    lift_to(kX0, kY0);
    label("AB\r\nCD\x03");
    lift_to(kX0, kY0 - static_cast<float>(64 * kSy));
    label_cr_clear();
    label("CD\x03");

    const Runs runs = strokes();
    const size_t ab = static_cast<size_t>(pen_downs('A', 0) + pen_downs('B', 0));
    const size_t cd = static_cast<size_t>(pen_downs('C', 0) + pen_downs('D', 0));
    ASSERT_EQ(ab + 2 * cd, runs.size());
    for (size_t r = 0; r < cd; ++r) {
        expect_same(runs[ab + cd + r], runs[ab + r]);
    }
}

// SO switches to the alternate set: the glyph drawn is the one that set holds, the same as
// with that set designated as the standard one.
TEST_F(Label, ShiftOutDrawsFromTheAlternateSet) {
    text("7;");
    ASSERT_EQ(0, label_cmd_ca());
    lift_to(kX0, kY0);
    label("\x0eL\x0fL\x03");
    again_at_start();
    text("7;");
    ASSERT_EQ(0, label_cmd_cs());
    label("L\x03");

    const Runs runs = strokes();
    const size_t alternate = static_cast<size_t>(pen_downs('L', 7));
    const size_t standard = static_cast<size_t>(pen_downs('L', 0));
    ASSERT_EQ(2 * alternate + standard, runs.size());
    for (size_t r = 0; r < alternate; ++r) {
        expect_same(runs[alternate + standard + r], runs[r]);
    }
    // The alternate set's glyph is another one.
    const std::vector<TracePoint> standard_l = runs[alternate];
    EXPECT_FALSE(runs[0].size() == standard_l.size() &&
                 std::fabs(runs[0][0].x + kCell - standard_l[0].x) <= kTolerance &&
                 std::fabs(runs[0][0].y - standard_l[0].y) <= kTolerance);
}

struct NoGlyphCase {
    const char* name;
    int set;
    int code;
};

class CodeWithoutGlyph : public Label, public testing::WithParamInterface<NoGlyphCase> {};

// A code the designated set does not hold (or a control code without an action) draws nothing,
// and the next character takes the cell where the pen stands.
TEST_P(CodeWithoutGlyph, DrawsNothingAndMovesOn) {
    const NoGlyphCase& c = GetParam();
    EXPECT_EQ(nullptr, glyph_lookup(c.code, c.set));
    charset_designate(kStandardSet, static_cast<uint8_t>(c.set));
    lift_to(kX0, kY0);
    mark_texts();
    label(std::string(1, static_cast<char>(c.code)) + "\x03");

    EXPECT_TRUE(strokes().empty());
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_EQ(kX0, x);
    EXPECT_EQ(kY0, y);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeWithoutGlyph,
                         testing::Values(NoGlyphCase{"bell", 0, 0x07},
                                         NoGlyphCase{"set_8_beyond_its_codes", 8, 0xE5},
                                         NoGlyphCase{"set_99_beyond_its_table", 99, 0xC1},
                                         NoGlyphCase{"user_store", 255, 'A'}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TableGlyphCase {
    const char* name;
    int set;
    int code;
    int strokes;  // of the font file's glyph for the code
};

class TableGlyph : public Label, public testing::WithParamInterface<TableGlyphCase> {};

// Sets 126 and 127, which only "P" reaches, hold the glyph their font file has for each code:
// the Cyrillic file's "!" (bar and dot, the bar drawn twice) and its soft sign at 0x7E, and the
// second half of the Japanese file from 0x26 ("do") to 0x7C ("pa").
TEST_P(TableGlyph, IsTheFontFilesGlyphForTheCode) {
    EXPECT_EQ(GetParam().strokes, pen_downs(GetParam().code, GetParam().set));
}

INSTANTIATE_TEST_SUITE_P(Sets, TableGlyph,
                         testing::Values(TableGlyphCase{"set_126_first", 126, 0x21, 3},
                                         TableGlyphCase{"set_126_last", 126, 0x7E, 5},
                                         TableGlyphCase{"set_127_first", 127, 0x26, 7},
                                         TableGlyphCase{"set_127_last", 127, 0x7C, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// CP moves on by cells with the pen up, and the carriage-return point by the lines alone.
TEST_F(Label, CharacterPlotMovesWithThePenUp) {
    lift_to(kX0, kY0);
    text("2,-1;");
    ASSERT_EQ(0, label_cmd_cp());

    EXPECT_TRUE(strokes().empty());
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_NEAR(kX0 + 2 * kCell, x, kTolerance);
    EXPECT_NEAR(kY0 - 64 * kSy, y, kTolerance);
    EXPECT_NEAR(kX0, label_state().cr.x, kTolerance);
    EXPECT_NEAR(kY0 - 64 * kSy, label_state().cr.y, kTolerance);
}

struct SizeCase {
    const char* name;
    bool relative;
    const char* values;
    int result;
};

class LabelSize : public Label, public testing::WithParamInterface<SizeCase> {};

// A size of 0 or below is error 1 and the size stays; one value is error 2.
TEST_P(LabelSize, RefusesSizesWithoutGlyphs) {
    const SizeCase& c = GetParam();
    text(c.values);
    EXPECT_EQ(c.result, c.relative ? label_cmd_sr() : label_cmd_si());
    EXPECT_EQ(5.0f, label_state().width);
    EXPECT_EQ(8.0f, label_state().height);
    EXPECT_FALSE(label_state().size_relative);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LabelSize,
                         testing::Values(SizeCase{"zero", false, "0,0.8;", 1},
                                         SizeCase{"negative", false, "0.5,-0.1;", 1},
                                         SizeCase{"relative_zero", true, "0,0;", 1},
                                         SizeCase{"one_value", false, "0.5;", 2},
                                         SizeCase{"relative_one_value", true, "1;", 2},
                                         SizeCase{"out_of_range", false, "99999999,1;", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommandCase {
    const char* name;
    int (*command)();
    const char* values;
    int result;
};

class LabelCommand : public Label, public testing::WithParamInterface<CommandCase> {};

// The commands' checks; a refused direction or set leaves the label state as it was, so the
// next label still runs along +X in set 0.
TEST_P(LabelCommand, ChecksItsValues) {
    const CommandCase& c = GetParam();
    text(c.values);
    EXPECT_EQ(c.result, c.command());
    if (c.result != 0) {
        EXPECT_EQ(1.0f, label_state().run);
        EXPECT_EQ(0.0f, label_state().rise);
        EXPECT_EQ(0, charset_designation(kStandardSet));
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, LabelCommand,
                         testing::Values(CommandCase{"direction_one_value", label_cmd_di, "1;", 2},
                                         CommandCase{"direction_both_zero", label_cmd_dr, "0,0;",
                                                     4},
                                         CommandCase{"direction_up", label_cmd_di, "0,1;", 0},
                                         CommandCase{"set_60", label_cmd_cs, "60;", 16},
                                         CommandCase{"set_99", label_cmd_ca, "99;", 0},
                                         CommandCase{"terminator_mode_2", label_cmd_dt, "#2;", 4},
                                         CommandCase{"plot_one_value", label_cmd_cp, "3;", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// "UC" follows its algorithm: the pen goes down at the drawing point, draws to each grid point
// (8 across, 4 up per value), and ends up in the next cell.
TEST_F(Label, UserCharacterDrawsItsGridPoints) {
    lift_to(kX0, kY0);
    text("99,2,0,0,8,-99;");
    EXPECT_EQ(0, label_cmd_uc());

    const Runs runs = strokes();
    ASSERT_EQ(1u, runs.size());
    expect_same({{0, 0}, {16 * kSx, 0}, {16 * kSx, 32 * kSy}}, runs[0], kX0, kY0);
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_NEAR(kX0 + kCell, x, kTolerance);
    EXPECT_NEAR(kY0, y, kTolerance);
}

TEST_F(Label, UserCharacterChecksItsValues) {
    lift_to(kX0, kY0);
    text("99,2;");
    EXPECT_EQ(2, label_cmd_uc());
    text("1,99;");
    EXPECT_EQ(4, label_cmd_uc());
}

// A glyph arc of 0 degrees turns nothing, and the glyph goes on after it.
TEST_F(Label, GlyphArcOfNoDegreesDrawsNothing) {
    label_update();
    lift_to(kX0, kY0);
    label_state().position = {kX0, kY0};
    const uint8_t glyph[] = {0x80, 0x80, 0xE4, 0xFC, 0x00, 0x88, 0x80, 0x88, 0x80, 0x00};
    glyph_run(glyph);

    const Runs runs = strokes();
    ASSERT_EQ(1u, runs.size());
    expect_same({{0, 0}, {8 * kSx, 0}}, runs[0], kX0, kY0);
}

// A terminator that is not drawn ends the label all the same; "DT" without a mode draws it.
TEST_F(Label, TerminatorEndsTheLabel) {
    text("#1;");
    ASSERT_EQ(0, label_cmd_dt());
    lift_to(kX0, kY0);
    label("A#B");
    const size_t a_only = strokes().size();
    EXPECT_EQ(static_cast<size_t>(pen_downs('A', 0)), a_only);

    text("#;");
    ASSERT_EQ(0, label_cmd_dt());
    again_at_start();
    label("A#B");
    EXPECT_EQ(a_only + static_cast<size_t>(pen_downs('A', 0) + pen_downs('#', 0)),
              strokes().size());
}

// A label longer than the buffer is drawn in full; the buffer keeps the terminator last.
TEST_F(Label, LongLabelsAreDrawnInFull) {
    lift_to(kX0, kY0);
    label(std::string(200, 'I') + "\x03");

    EXPECT_EQ(static_cast<size_t>(200 * pen_downs('I', 0)), strokes().size());
    EXPECT_EQ(kEtx, label_buffer()[kLabelBufferSize - 1]);
    EXPECT_EQ('I', label_buffer()[kLabelBufferSize - 2]);
}

// With no pen move between them, a second label goes on where the first stopped, and its CR
// returns to the first label's line start.
TEST_F(Label, SecondLabelContinuesTheLine) {
    lift_to(kX0, kY0);
    label("A\x03");
    label("B\r\x03");

    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_NEAR(kX0, x, kTolerance);
    const Runs runs = strokes();
    const size_t a = static_cast<size_t>(pen_downs('A', 0));
    ASSERT_GT(runs.size(), a);
    EXPECT_GE(runs[a].front().x, kX0 + kCell - 2 * kSx);
}

// Symbol mode draws its glyph centred on the point and leaves the pen up on it.
TEST_F(Label, SymbolIsCentredOnThePoint) {
    text("*");
    ASSERT_EQ(0, label_cmd_sm());
    lift_to(kX0, kY0);
    label_symbol_at_pen();

    const Runs runs = strokes();
    ASSERT_EQ(static_cast<size_t>(pen_downs('*', 0)), runs.size());
    double low_x = 1e9;
    double high_x = -1e9;
    double low_y = 1e9;
    double high_y = -1e9;
    for (const auto& run : runs) {
        for (const TracePoint& p : run) {
            low_x = std::min(low_x, p.x);
            high_x = std::max(high_x, p.x);
            low_y = std::min(low_y, p.y);
            high_y = std::max(high_y, p.y);
        }
    }
    EXPECT_NEAR(kX0, (low_x + high_x) / 2.0, 2 * kSx);
    EXPECT_NEAR(kY0, (low_y + high_y) / 2.0, 2 * kSy);
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_EQ(kX0, x);
    EXPECT_EQ(kY0, y);
}

}  // namespace
