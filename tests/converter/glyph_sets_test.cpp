// The glyphs of every character set through the built library: a label of one character, drawn
// one font unit to the millimetre, read back as its first and its last stroke in the grid units
// of its font (32 x 32 for the fixed font, 28 x 36 for the proportional one). The codes are the
// ends of each set's range and the marks, so a table read from the wrong place in its font file
// (another glyph, or a blank one) fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "plotter_job.h"

namespace {

// A command of letters and a whole number, as "CS99;".
std::string command(const char* letters, int value) {
    std::string text(letters);
    text += std::to_string(value);
    text += ';';
    return text;
}

struct GridPoint {
    double u;
    double v;
};

struct GlyphCase {
    int set;
    int code;
    size_t strokes;
    GridPoint first_from, first_to;  // the first stroke's ends
    GridPoint last_from, last_to;    // the last stroke's ends
};

std::ostream& operator<<(std::ostream& out, const GlyphCase& c) {
    return out << "set " << c.set << " code 0x" << std::hex << c.code;
}

bool proportional_grid(int set) {
    return set >= 10 && set <= 29;
}

class GlyphOfASet : public testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphOfASet, DrawsItsFirstAndLastStroke) {
    const GlyphCase& c = GetParam();
    // SI3.2,3.2: a body 32 mm wide and high, one font unit a millimetre; the label starts at 0.
    const NativeJob job = run_native(1, {"IN;", "SI3.2,3.2;", command("CS", c.set), "PA0,0;",
                                         std::string("LB") + char(c.code) + "\x03"});

    ASSERT_EQ(0, job.error);
    ASSERT_FALSE(job.runs.empty()) << "the glyph draws nothing";
    EXPECT_EQ(c.strokes, job.runs.size());
    const double across = proportional_grid(c.set) ? 1000.0 * 32.0 / 28.0 : 1000.0;
    const double up = proportional_grid(c.set) ? 1000.0 * 32.0 / 36.0 : 1000.0;
    const auto expect_at = [&](GridPoint expected, const TracePoint& p, const char* which) {
        EXPECT_NEAR(expected.u, p.x / across, 0.05) << which;
        EXPECT_NEAR(expected.v, p.y / up, 0.05) << which;
    };
    expect_at(c.first_from, job.runs.front().front(), "first stroke, start");
    expect_at(c.first_to, job.runs.front().back(), "first stroke, end");
    expect_at(c.last_from, job.runs.back().front(), "last stroke, start");
    expect_at(c.last_to, job.runs.back().back(), "last stroke, end");
}

INSTANTIATE_TEST_SUITE_P(Sets, GlyphOfASet,
                         testing::Values(
                             // Set 0 and its proportional grid (10): "!" (a bar and a dot) and "~".
                             GlyphCase{0, 0x21, 2, {16, 32}, {16, 11}, {16, 4}, {16, 4}},
                             GlyphCase{0, 0x7E, 2, {2, 9}, {30, 15}, {2, 12}, {30, 18}},
                             GlyphCase{10, 0x21, 2, {1, 36}, {1, 12}, {1, 4}, {1, 4}},
                             GlyphCase{10, 0x7E, 2, {0, 10}, {24, 17}, {0, 14}, {24, 21}},
                             // Set 5: the marks "A" (a circle) to "O" (the last of the marker
                             // file's fifteen), then "P", "Q" and "a" to "z" from the symbols (a
                             // filled circle, a filled square, a bell, a ligature).
                             GlyphCase{5, 0x41, 1, {14, 24}, {14, 24}, {14, 24}, {14, 24}},
                             GlyphCase{5, 0x4F, 5, {23, 14}, {23, 14}, {14, 14}, {11, 12}},
                             GlyphCase{5, 0x50, 8, {14, 20}, {14, 20}, {21, 15}, {21, 12}},
                             GlyphCase{5, 0x51, 8, {10, 20}, {10, 20}, {21, 18}, {21, 9}},
                             GlyphCase{5, 0x61, 4, {13, 27}, {19, 27}, {14, 2}, {18, 2}},
                             GlyphCase{5, 0x7A, 6, {27, 30}, {25, 32}, {4, 21}, {27, 21}},
                             // A proportional mark at the start of a label is placed 42 units back.
                             GlyphCase{15, 0x41, 1, {-34, 27}, {-34, 27}, {-34, 27}, {-34, 27}},
                             GlyphCase{15, 0x7A, 6, {28, 34}, {27, 36}, {8, 24}, {28, 24}},
                             // Set 7, the upper half of the 8-bit Latin set: 0x44 is byte 0xC4,
                             // "A" with a diaeresis of two rings; 0x7A is 0xFA, "u" with an acute.
                             GlyphCase{7, 0x44, 5, {16, 32}, {4, 0}, {21, 37}, {21, 37}},
                             GlyphCase{7, 0x7A, 3, {8, 21}, {24, 6}, {14, 25}, {18, 29}},
                             GlyphCase{17, 0x44, 5, {11, 36}, {0, 0}, {15, 41}, {15, 41}},
                             GlyphCase{17, 0x7A, 3, {0, 24}, {15, 7}, {5, 27}, {9, 33}},
                             // Set 8, the katakana half: 0x31 is byte 0xB1, "a" (seven brush
                             // strokes), and 0x5E is 0xDE, the two strokes of the voicing mark.
                             GlyphCase{8, 0x31, 7, {4, 30}, {29, 28}, {17, 22}, {14, 7}},
                             GlyphCase{8, 0x5E, 2, {27, 28}, {29, 26}, {29, 31}, {31, 29}},
                             GlyphCase{18, 0x31, 7, {0, 33}, {22, 32}, {11, 25}, {9, 8}},
                             GlyphCase{18, 0x5E, 2, {0, 31}, {2, 29}, {2, 34}, {4, 32}},
                             // Set 99, the symbols, every code to 0x7E: a bar, the six-pointed star
                             // at 0x60, a filled star.
                             GlyphCase{99, 0x21, 1, {-5, 14}, {37, 14}, {-5, 14}, {37, 14}},
                             GlyphCase{99, 0x60, 2, {16, 26}, {16, 26}, {16, 2}, {16, 2}},
                             GlyphCase{99, 0x7E, 6, {16, 23}, {16, 23}, {16, 14}, {25, 17}}),
                         [](const auto& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "set%d_code%02X", info.param.set,
                                           info.param.code);
                             return std::string(name);
                         });

// The middle of the box of every point the runs visit.
TracePoint box_middle(const std::vector<Stroke>& runs) {
    TracePoint low{1e18, 1e18};
    TracePoint high{-1e18, -1e18};
    for (const Stroke& run : runs) {
        for (const TracePoint& p : run) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    return {(low.x + high.x) / 2, (low.y + high.y) / 2};
}

class MarkOfN : public testing::TestWithParam<int> {};

// "N1" to "N15" draw the marks "A" to "O" of set 5 where the pen stands and come back there.
TEST_P(MarkOfN, DrawsTheMarkAndReturns) {
    const std::string mark = command("N", GetParam());

    const NativeJob job = run_native(0, {"M1000,1000;", mark, "D;"});

    ASSERT_EQ(0, job.error);
    ASSERT_GE(job.runs.size(), 2u) << "the mark draws nothing";
    EXPECT_EQ(job.runs.back().back().x, 10000);
    EXPECT_EQ(job.runs.back().back().y, 10000);
}

INSTANTIATE_TEST_SUITE_P(Marks, MarkOfN, testing::Range(1, 16));

// Symbol mode with set 5: the circle mark "A" drawn centred on each point.
TEST(SymbolMode, DrawsTheMarkOfSetFiveCentredOnThePoint) {
    const NativeJob job =
        run_native(1, {"IN;", "SI3.2,3.2;", "CS5;", "SMA;", "PA10000,10000;", "SM;", "PA0,0;"});

    ASSERT_EQ(0, job.error);
    ASSERT_EQ(1u, job.runs.size()) << "the symbol draws nothing";
    const TracePoint middle = box_middle(job.runs);
    EXPECT_NEAR(100000, middle.x, 1000);
    EXPECT_NEAR(100000, middle.y, 1000);
}

// A label at one font unit to the millimetre in the set given.
NativeJob label_in_set(int set, const std::string& text) {
    return run_native(1, {"IN;", "SI3.2,3.2;", command("CS", set), "PA0,0;", "LB" + text + "\x03"});
}

// The smallest and largest X that the runs reach.
std::pair<double, double> x_range(const std::vector<Stroke>& runs) {
    double low = 1e18;
    double high = -1e18;
    for (const Stroke& run : runs) {
        for (const TracePoint& p : run) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
    }
    return {low, high};
}

// At fixed pitch (kind 2) the accents of the national sets do not advance: "^e" in set 21 (set
// 1 at fixed pitch) draws the e in the caret's cell, where the e of "e" alone stands; in set 20,
// which has no accents, the e takes the next cell: 48 units on, normalised as its glyph is.
TEST(NonSpacing, AccentAtFixedPitchStandsOverTheNextCharacter) {
    const NativeJob alone = label_in_set(21, "e");
    const NativeJob accented = label_in_set(21, "^e");
    const NativeJob spaced = label_in_set(20, "^e");

    ASSERT_EQ(0, accented.error);
    const size_t e_runs = alone.runs.size();
    ASSERT_GT(accented.runs.size(), e_runs);
    const std::vector<Stroke> e_after_accent(accented.runs.end() - static_cast<long>(e_runs),
                                             accented.runs.end());
    EXPECT_EQ(x_range(alone.runs), x_range(e_after_accent));
    const std::vector<Stroke> e_after_caret(spaced.runs.end() - static_cast<long>(e_runs),
                                            spaced.runs.end());
    EXPECT_NEAR(x_range(alone.runs).first + 48000.0 * 32 / 28, x_range(e_after_caret).first, 2);
}

// In the proportional font (kind 1) an accent of a national set goes back over the character
// before it, by the gap its glyph code keys: "e^" in set 11 puts the caret above the e's body,
// where set 10 sets it after the e.
TEST(NonSpacing, ProportionalAccentStandsOverThePreviousCharacter) {
    const auto e_body = x_range(label_in_set(11, "e").runs);
    const NativeJob accented = label_in_set(11, "e^");
    const NativeJob plain = label_in_set(10, "e^");

    ASSERT_EQ(0, accented.error);
    const auto caret = x_range({accented.runs.back()});
    const double e_middle = (e_body.first + e_body.second) / 2;
    EXPECT_NEAR(e_middle, (caret.first + caret.second) / 2, 3000);
    EXPECT_GT(x_range({plain.runs.back()}).first, e_body.second);
}

// One proportional grid unit across, at one font unit to the millimetre.
constexpr double kGridUnit = 1000.0 * 32 / 28;

// The grid units that a label of two characters in `set` keeps between their bodies: from the
// end of the first one's ink to the start of the second one's.
double body_gap(int set, const std::string& pair) {
    const auto first_runs = static_cast<long>(label_in_set(set, pair.substr(0, 1)).runs.size());
    const NativeJob job = label_in_set(set, pair);
    EXPECT_EQ(0, job.error);
    const std::vector<Stroke> first(job.runs.begin(), job.runs.begin() + first_runs);
    const std::vector<Stroke> second(job.runs.begin() + first_runs, job.runs.end());
    return (x_range(second).first - x_range(first).second) / kGridUnit;
}

struct GapCase {
    const char* name;
    int set;
    const char* pair;
    int gap;
};

std::ostream& operator<<(std::ostream& out, const GapCase& c) {
    return out << c.name;
}

class ProportionalGap : public testing::TestWithParam<GapCase> {};

TEST_P(ProportionalGap, FollowsTheRulesInTheirOrder) {
    EXPECT_NEAR(GetParam().gap, body_gap(GetParam().set, GetParam().pair), 0.01);
}

// The set-8 table's 0x42 (katakana "tsu") has the right class 8 of the set-18 rows (value -2,
// group 4) and the left class 4 (value 2, group 1), whose pair of groups keeps 6 (the Latin
// row 8, value 2 and group 2, would keep 4). Set 48 is a national set of the Latin glyphs and
// keeps the Latin rows: B's right class 2 (value 0, group 1) beside its left class 1 (value 0,
// group 1); the set-18 row 2 (value -2) would keep 10. The proportional "." and the acute
// accent of set 11 are both small marks (group 5), which keep 17 before the accent's entry in
// the list (-16, back over the character) counts; after B (right class 2) the entry counts. The
// accent's ink, 4 units wide, stands in the middle of a body 16 wide: 6 units in. Two digits
// keep a fixed pitch of 42 less the first one's width (7 for "1"), also in the national sets;
// the set-7 table's 0x31 is the plus-minus sign (right and left class 13, value 3, group 3).
INSTANTIATE_TEST_SUITE_P(Pairs, ProportionalGap,
                         testing::Values(GapCase{"set18_rows", 18, "BB", 14 + 2 - 2 - 6},
                                         GapCase{"set48_rows", 48, "BB", 14 - 0 - 0 - 6},
                                         GapCase{"marks_before_accent", 11, ".'", 17 + 6},
                                         GapCase{"accent_after_letter", 11, "B'", -16 + 6},
                                         GapCase{"digits", 10, "11", 42 - 7},
                                         GapCase{"set17_no_digits", 17, "11", 14 - 3 - 3 - 5},
                                         GapCase{"set47_digits", 47, "11", 42 - 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Every pair of printable characters in a proportional set, each pair a label of its own on a
// grid of places, read back as the space between the first one's ink and the second one's
// (grid units): the pairs whose bodies overlap or touch.
std::vector<std::string> crowded_pairs(int set, double least_gap) {
    // SI0.16: one font unit 50 thousandths of a millimetre; places 5 mm apart, 4 mm high.
    const auto place = [](size_t i) {
        return "PA" + std::to_string(-25000 + 500 * static_cast<long>(i % 100)) + "," +
               std::to_string(-20000 + 400 * static_cast<long>(i / 100)) + ";";
    };
    std::vector<std::string> singles = {"IN;", "SI0.16,0.16;", command("CS", set)};
    std::vector<std::string> pairs = singles;
    std::vector<std::string> texts;
    for (int c = 0x21; c < 0x7F; ++c) {
        singles.push_back(place(static_cast<size_t>(c)));
        singles.push_back(std::string("LB") + char(c) + "\x03");
        for (int d = 0x21; d < 0x7F; ++d) {
            pairs.push_back(place(texts.size()));
            pairs.push_back(std::string("LB") + char(c) + char(d) + "\x03");
            texts.push_back({char(c), char(d)});
        }
    }
    const NativeJob alone = run_native(1, singles);
    const NativeJob together = run_native(1, pairs);
    std::vector<long> runs_of(0x7F, 0);
    {
        // Each single label starts at its own place: count the runs that start near it.
        size_t run = 0;
        for (int c = 0x21; c < 0x7F; ++c) {
            const double x0 = 10.0 * (-25000 + 500 * (c % 100));
            const double y0 = 10.0 * (-20000 + 400 * (c / 100));
            while (run < alone.runs.size() && std::abs(alone.runs[run].front().x - x0) < 4000 &&
                   std::abs(alone.runs[run].front().y - y0) < 3500) {
                ++runs_of[static_cast<size_t>(c)];
                ++run;
            }
        }
    }
    std::vector<std::string> crowded;
    auto run = together.runs.begin();
    for (const std::string& text : texts) {
        const long first = runs_of[static_cast<unsigned char>(text[0])];
        const long second = runs_of[static_cast<unsigned char>(text[1])];
        if (together.runs.end() - run < first + second) {
            crowded.push_back("runs missing at " + text);
            break;
        }
        const auto first_ink = x_range({run, run + first});
        const auto second_ink = x_range({run + first, run + first + second});
        run += first + second;
        const double gap = (second_ink.first - first_ink.second) / (50.0 * 32 / 28);
        if (gap < least_gap) {
            crowded.push_back(text + " " + std::to_string(gap));
        }
    }
    return crowded;
}

// No two characters of the proportional font overlap or touch: their bodies keep at least one
// grid unit between them.
TEST(ProportionalPairs, KeepTheirBodiesApart) {
    const std::vector<std::string> crowded = crowded_pairs(10, 0.99);

    EXPECT_TRUE(crowded.empty()) << crowded.size() << " pairs, first " << crowded.front();
    for (size_t i = 0; i < crowded.size(); ++i) {
        ADD_FAILURE() << crowded[i];
    }
}

}  // namespace

namespace {

// The font kind of a set: 0 the fixed font, 1 proportional, 2 proportional glyphs at fixed
// pitch.
int kind_of(int set) {
    if ((set >= 10 && set <= 19) || (set >= 40 && set <= 49)) {
        return 1;
    }
    return (set >= 20 && set <= 29) || (set >= 50 && set <= 59) ? 2 : 0;
}

// What the national sets put on the codes they replace, written as the codes of the same
// characters in the Latin upper half (set 7, byte - 0x80): per base set, the replaced codes and
// the Latin codes they draw. The accents alone and the overline, which the Latin half lacks,
// are checked by their place below.
struct National {
    int base;
    const char* codes;
    const char* latin;
};
constexpr National kNational[] = {
    {1, "[\\]{|}", "FXEfxe"},              // Æ Ø Å æ ø å
    {2, "@[\\]{|}~", "'DV\\dv|_"},         // § Ä Ö Ü ä ö ü ß
    {3, "[\\]{|}", "DVEdve"},              // Ä Ö Å ä ö å
    {4, "[\\]{|}", "!Q?0qg"},              // ¡ Ñ ¿ ° ñ ç
    {6, "\\", "%"},                        // ¥
    {9, "$", "$"},                         // ¤
    {10, "$[\\]{|}", "$DVEdve"},           // ¤ Ä Ö Å ä ö å
    {11, "$@[\\]^`{|}~", "$IDVE\\idve|"},  // ¤ É Ä Ö Å Ü é ä ö å ü
    {12, "[\\]{|}", "FXEfxe"},             // Æ Ø Å æ ø å
    {13, "@[\\]{|}~", "'DV\\dv|_"},        // § Ä Ö Ü ä ö ü ß
    {14, "#@[\\]`{|}", "#`0g'5iyh"},       // £ à ° ç § µ é ù è
    {15, "#", "#"},                        // £
    {16, "#@[\\]`{|}~", "#'0giy`rhl"},     // £ § ° ç é ù à ò è ì
    {17, "#@[\\]{|}", "#'!Q?0qg"},         // £ § ¡ Ñ ¿ ° ñ ç
    {18, "@[\\]{|}~", "'CGUcgu0"},         // § Ã Ç Õ ã ç õ °
    {19, "#[\\]{|}", "'FXEfxe"},           // § Æ Ø Å æ ø å
};

int base_of(int set) {
    return set < 30 ? set % 10 : 10 + set % 10;
}

// A label at one font unit to the millimetre, drawn from the origin.
std::vector<Stroke> label_strokes(int set, const std::string& text) {
    const NativeJob job = label_in_set(set, text);
    EXPECT_EQ(0, job.error) << "set " << set;
    return job.runs;
}

bool same_strokes(const std::vector<Stroke>& a, const std::vector<Stroke>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) {
            return false;
        }
        for (size_t j = 0; j < a[i].size(); ++j) {
            if (std::abs(a[i][j].x - b[i][j].x) > 2 || std::abs(a[i][j].y - b[i][j].y) > 2) {
                return false;
            }
        }
    }
    return true;
}

struct ReplacedCase {
    int set;
    std::string codes;      // a label of the set's replaced codes
    int reference_set;      // the set of the same kind that draws the expected glyphs
    std::string reference;  // and their codes there
};

std::ostream& operator<<(std::ostream& out, const ReplacedCase& c) {
    return out << "set " << c.set << " \"" << c.codes << "\"";
}

// One label per set, 0 to 59: a national set's replaced codes draw its national characters
// (the Latin half's glyphs of the same kind); a base set without a list, and the codes a list
// leaves alone, draw ASCII. The sets 5, 15 and 25 (marks) and the base sets 15, 17 and 18
// (British, Spanish and Portuguese) are not the sets 5, 7 and 8 either.
std::vector<ReplacedCase> replaced_cases() {
    std::vector<ReplacedCase> cases;
    for (int set = 0; set <= 59; ++set) {
        const int kind = kind_of(set);
        const int base = base_of(set);
        if (base == 7 || base == 8) {
            continue;  // their own tables: GlyphOfASet
        }
        const National* national = nullptr;
        for (const National& n : kNational) {
            // Base set 19 has no list on the fixed grid.
            if (n.base == base && !(base == 19 && kind == 0)) {
                national = &n;
            }
        }
        if (national != nullptr) {
            cases.push_back({set, national->codes, 7 + 10 * kind, national->latin});
        }
        // Base set 5 has its marks and symbols on the letters.
        std::string ascii = base == 5 ? "" : "AZaz";
        for (const char c : std::string("#$'@[\\]^_`{|}~")) {
            const bool replaced =
                national != nullptr && std::string(national->codes).find(c) != std::string::npos;
            // The accents and overlines that the Latin half lacks are left to their own test.
            const bool unlisted =
                national != nullptr && std::string("'^`~@$").find(c) != std::string::npos;
            if (!replaced && !unlisted) {
                ascii += c;
            }
        }
        cases.push_back({set, ascii, 10 * kind, ascii});
    }
    return cases;
}

class ReplacedCodes : public testing::TestWithParam<ReplacedCase> {};

TEST_P(ReplacedCodes, DrawTheCharactersOfTheSet) {
    const ReplacedCase& c = GetParam();
    const std::vector<Stroke> drawn = label_strokes(c.set, c.codes);
    const std::vector<Stroke> expected = label_strokes(c.reference_set, c.reference);

    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(same_strokes(drawn, expected))
        << "set " << c.set << " \"" << c.codes << "\" does not draw set " << c.reference_set
        << " \"" << c.reference << "\"";
}

INSTANTIATE_TEST_SUITE_P(Sets, ReplacedCodes, testing::ValuesIn(replaced_cases()),
                         [](const auto& info) {
                             return "set" + std::to_string(info.param.set) + "_" +
                                    (info.param.reference_set % 10 == 7 ? "national" : "ascii");
                         });

struct Ink {
    double min_x, max_x, min_y, max_y;
};

Ink ink_of(const std::vector<Stroke>& runs) {
    Ink ink{1e18, -1e18, 1e18, -1e18};
    for (const Stroke& run : runs) {
        for (const TracePoint& p : run) {
            ink = {std::min(ink.min_x, p.x), std::max(ink.max_x, p.x), std::min(ink.min_y, p.y),
                   std::max(ink.max_y, p.y)};
        }
    }
    return ink;
}

struct AccentCase {
    int set;
    char accent;
};

std::ostream& operator<<(std::ostream& out, const AccentCase& c) {
    return out << "set " << c.set << " accent " << c.accent;
}

class AccentOverALetter : public testing::TestWithParam<AccentCase> {};

// A non-spacing accent stands over the small and the capital letter it combines with: clear
// of its ink, above it, and over its middle. At fixed pitch (sets 21 to 24) it comes before
// the letter, in the proportional font (11 to 14) after it.
TEST_P(AccentOverALetter, StandsAboveItsInk) {
    const AccentCase& c = GetParam();
    const bool after = kind_of(c.set) == 1;
    for (const char letter : std::string("aeAE")) {
        const std::vector<Stroke> alone = label_strokes(c.set, std::string(1, letter));
        const std::string text =
            after ? std::string{letter, c.accent} : std::string{c.accent, letter};
        const std::vector<Stroke> both = label_strokes(c.set, text);
        ASSERT_GT(both.size(), alone.size()) << letter;
        const auto split =
            both.begin() + static_cast<long>(after ? alone.size() : both.size() - alone.size());
        const std::vector<Stroke> first(both.begin(), split);
        const std::vector<Stroke> second(split, both.end());
        const Ink letter_ink = ink_of(after ? first : second);
        const Ink accent_ink = ink_of(after ? second : first);

        EXPECT_TRUE(same_strokes(alone, after ? first : second)) << letter << ": the letter moved";
        EXPECT_GT(accent_ink.min_y, letter_ink.max_y + 500) << letter << ": touches the letter";
        // One height serves both: above the capital line (32 units), well below the next line.
        EXPECT_LT(accent_ink.max_y, 44000) << letter << ": far above it";
        const double letter_middle = (letter_ink.min_x + letter_ink.max_x) / 2;
        const double accent_middle = (accent_ink.min_x + accent_ink.max_x) / 2;
        EXPECT_NEAR(letter_middle, accent_middle, 3500) << letter << ": not over its middle";
    }
}

std::vector<AccentCase> accent_cases() {
    std::vector<AccentCase> cases;
    for (const int set : {11, 12, 13, 14, 21, 22, 23, 24}) {
        // Base set 2 (German) has the ß on "~" and the § on "@".
        for (const char accent : std::string(set % 10 == 2 ? "'`^" : "'`^~@")) {
            cases.push_back({set, accent});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(NationalSets, AccentOverALetter, testing::ValuesIn(accent_cases()),
                         [](const auto& info) {
                             return "set" + std::to_string(info.param.set) + "_code" +
                                    std::to_string(static_cast<int>(info.param.accent));
                         });

// The accents alone and the overlines stand above the capital line (32 units) in every grid,
// so that they clear a capital drawn in their cell.
TEST(AccentsAndOverlines, StandAboveTheCapitalLine) {
    const std::pair<int, const char*> codes[] = {{1, "'`^~@"}, {3, "'`^~@"}, {4, "'`^~@"},
                                                 {2, "'`^"},   {9, "~"},     {32, "~"},
                                                 {30, "~"},    {35, "~"},    {34, "~"}};
    for (const auto& [base, text] : codes) {
        for (const int set : {base, base + 10, base + 20}) {
            for (const char c : std::string(text)) {
                const double up = kind_of(set) == 0 ? 1000.0 : 1000.0 * 32 / 36;
                const Ink ink = ink_of(label_strokes(set, std::string(1, c)));
                EXPECT_GT(ink.min_y / up, 32.0) << "set " << set << " code " << c;
            }
        }
    }
}

// The large braces, parentheses and the root of sets 5 and 99 stay within their line: from a
// descender below the base line (16 units) to 48 above it, the next line's descender.
TEST(TallSymbols, StayWithinTheLinePitch) {
    for (const int set : {5, 99}) {
        for (char c = 'q'; c <= 'u'; ++c) {
            const Ink ink = ink_of(label_strokes(set, std::string(1, c)));
            EXPECT_GE(ink.min_y, -16000) << "set " << set << " code " << c;
            EXPECT_LE(ink.max_y, 48000) << "set " << set << " code " << c;
            EXPECT_GT(ink.max_y - ink.min_y, 40000) << "set " << set << " code " << c;
        }
    }
}

// Byte 0xA0 of the katakana half has no glyph and draws nothing; every other code up to 0x5F
// draws a glyph of its own (0x3B to 0x40 are "sa" to "ta", not placeholder dots).
TEST(KatakanaHalf, DrawsEveryCodeButTheBlankOne) {
    EXPECT_TRUE(label_strokes(8, "\xA0").empty());
    std::vector<Stroke> before;
    for (int code = 0x21; code <= 0x5F; ++code) {
        const std::vector<Stroke> runs = label_strokes(8, std::string(1, static_cast<char>(code)));
        EXPECT_FALSE(runs.empty()) << "code " << code;
        EXPECT_FALSE(same_strokes(runs, before))
            << "code " << code << " draws its neighbour's glyph";
        if (code >= 0x3B && code <= 0x40) {
            EXPECT_GE(runs.size(), 2u) << "code " << code << " draws a dot";
        }
        before = runs;
    }
}

}  // namespace
