#include "glyph_sets.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace {

constexpr char32_t kOverline = U'\u203E';
// The accents alone that the Latin set lacks, as the national sets place them on a code.
constexpr char32_t kGraveAlone = U'\u02CB';
constexpr char32_t kCircumflexAlone = U'\u02C6';
constexpr char32_t kTildeAlone = U'\u02DC';

// The ISO 646 national variants (base sets 10 to 19, and 6, 9) and the sets whose accents do
// not advance (1 to 4): Danish and Norwegian, German, Swedish and Finnish, Spanish. Each set:
// the codes it replaces and, code for code, the characters it puts there (the accents alone:
// U+00B4 acute, U+02CB grave, U+02C6 circumflex, U+02DC tilde, U+00A8 diaeresis; U+203E the
// overline).
const std::array<NationalSet, kBaseSets> kNationalSets = {{
    {},
    {"[\\]{|}'`^~@", U"ÆØÅæøå\u00B4\u02CB\u02C6\u02DC\u00A8"},
    {"@[\\]{|}~'`^", U"§ÄÖÜäöüß\u00B4\u02CB\u02C6"},
    {"[\\]{|}'`^~@", U"ÄÖÅäöå\u00B4\u02CB\u02C6\u02DC\u00A8"},
    {"[\\]{|}'`^~@", U"¡Ñ¿°ñç\u00B4\u02CB\u02C6\u02DC\u00A8"},
    {},
    {"\\", U"¥"},
    {},
    {},
    {"$~", U"¤\u203E"},
    {"$[\\]{|}~", U"¤ÄÖÅäöå\u203E"},          // Swedish
    {"$@[\\]^`{|}~", U"¤ÉÄÖÅÜéäöåü"},         // Swedish for names
    {"[\\]{|}~", U"ÆØÅæøå\u203E"},            // Norwegian
    {"@[\\]{|}~", U"§ÄÖÜäöüß"},               // German
    {"#@[\\]`{|}~", U"£à°ç§µéùè\u00A8"},      // French
    {"#~", U"£\u203E"},                       // British
    {"#@[\\]`{|}~", U"£§°çéùàòèì"},           // Italian
    {"#@[\\]{|}~", U"£§¡Ñ¿°ñç\u00A8", "~"},   // Spanish; the fixed grid keeps the ASCII "~"
    {"@[\\]{|}~", U"§ÃÇÕãçõ°"},               // Portuguese
    {"#[\\]{|}~", U"§ÆØÅæøå|", "#[\\]{|}~"},  // Norwegian, second version: proportional only
}};

// The accented letters of the Latin set: character, letter, accent.
struct Composed {
    // The capital; its small partner is derived and has no row.
    char32_t character;
    char letter;
    Accent accent;
};
// Capitals only, because in Latin-1 a small letter lies 0x20 above its capital: U+00C0 (À) gives
// U+00E0 (à). A row added here therefore also fills the character 0x20 higher.
constexpr Composed kComposed[] = {
    {U'À', 'A', Accent::kGrave},      {U'Á', 'A', Accent::kAcute},
    {U'Â', 'A', Accent::kCircumflex}, {U'Ã', 'A', Accent::kTilde},
    {U'Ä', 'A', Accent::kDiaeresis},  {U'Å', 'A', Accent::kRing},
    {U'È', 'E', Accent::kGrave},      {U'É', 'E', Accent::kAcute},
    {U'Ê', 'E', Accent::kCircumflex}, {U'Ë', 'E', Accent::kDiaeresis},
    {U'Ì', 'I', Accent::kGrave},      {U'Í', 'I', Accent::kAcute},
    {U'Î', 'I', Accent::kCircumflex}, {U'Ï', 'I', Accent::kDiaeresis},
    {U'Ñ', 'N', Accent::kTilde},      {U'Ò', 'O', Accent::kGrave},
    {U'Ó', 'O', Accent::kAcute},      {U'Ô', 'O', Accent::kCircumflex},
    {U'Õ', 'O', Accent::kTilde},      {U'Ö', 'O', Accent::kDiaeresis},
    {U'Ù', 'U', Accent::kGrave},      {U'Ú', 'U', Accent::kAcute},
    {U'Û', 'U', Accent::kCircumflex}, {U'Ü', 'U', Accent::kDiaeresis},
    {U'Ý', 'Y', Accent::kAcute},
};

}  // namespace

// Null for a number out of range and for a set that replaces nothing (0, 5, 7 and 8). Otherwise
// the pointer goes to a static table, so the caller must not free it.
const NationalSet* national_set(int base) {
    if (base < 0 || base >= kBaseSets || kNationalSets[base].codes.empty()) {
        return nullptr;
    }
    return &kNationalSets[base];
}

// `roman` must start at the blank, code 0x20, with one glyph per code: 'A' (0x41) is index 33. A
// file too short for a requested letter ends in the exception of at().
LatinGlyphs::LatinGlyphs(const std::vector<Shape>& roman) {
    const auto ascii = [&](char c) { return roman.at(static_cast<size_t>(c - 0x20)); };
    const auto small = [&](char c, double f) {
        // A small raised character: its top stays on the capital line.
        return scaled(ascii(c), f, f, 0, -12);
    };
    auto& g = glyphs_;
    for (const Composed& c : kComposed) {
        g[c.character] = accented(ascii(c.letter), c.accent, true);
        const char lower = static_cast<char>(c.letter + 0x20);
        // The accent takes the place of the dot of the i, so the dot has to go first.
        const Shape letter = lower == 'i' ? without_dots(ascii('i'), 3) : ascii(lower);
        g[c.character + 0x20] = accented(letter, c.accent, false);
    }
    // Not a row of the table above: 0x20 below U+00FF is ß, not a capital Y with diaeresis.
    g[U'ÿ'] = accented(ascii('y'), Accent::kDiaeresis, false);
    g[U'Ç'] = with_cedilla(ascii('C'));
    g[U'ç'] = with_cedilla(ascii('c'));
    g[U'\u00A0'] = ascii(' ');
    // The positive shift lowers the turned mark by 4 units, as y grows downward.
    g[U'¡'] = shifted(turned(ascii('!')), 0, 4);
    g[U'¿'] = shifted(turned(ascii('?')), 0, 4);
    g[U'¢'] = joined(ascii('c'), polyline({{1, -9}, {1, 13}}, 0, 0));
    g[U'£'] = polyline({{5, -9},
                        {4, -11},
                        {2, -12},
                        {0, -12},
                        {-2, -11},
                        {-3, -9},
                        {-3, 5},
                        {-4, 7},
                        {-6, 9},
                        {6, 9}},
                       -9, 9);
    g[U'£'].strokes.push_back({{-7, -2}, {3, -2}});
    // The centre -1.5 is midway between the capital line and the base line, (-12 + 9) / 2. The
    // four arms begin at 3.5 units across and down from it, about 4.95 away, and so meet the
    // circle of radius 5.
    g[U'¤'] = ring(0, -1.5, 5);
    g[U'¤'].strokes.push_back({{-7, -8.5}, {-3.5, -5}});
    g[U'¤'].strokes.push_back({{7, -8.5}, {3.5, -5}});
    g[U'¤'].strokes.push_back({{-7, 5.5}, {-3.5, 2}});
    g[U'¤'].strokes.push_back({{7, 5.5}, {3.5, 2}});
    // The fixed grid centres a glyph on the middle of left and right; equal and opposite bounds
    // keep the drawing's x = 0 in the middle of the cell.
    g[U'¤'].left = -9;
    g[U'¤'].right = 9;
    g[U'¥'] = ascii('Y');
    g[U'¥'].strokes.push_back({{-5, 0}, {5, 0}});
    g[U'¥'].strokes.push_back({{-5, 4}, {5, 4}});
    g[U'¦'] = Shape{-4, 4, {{{0, -14}, {0, -2}}, {{0, 2}, {0, 14}}}};
    const Shape half_s = scaled(ascii('s'), 0.8, 0.8, 0, -5);
    g[U'§'] = joined(shifted(half_s, 0, -6), shifted(half_s, 0, 2));
    g[U'§'].left = -8;
    g[U'§'].right = 8;
    g[U'¨'] = accent_alone(Accent::kDiaeresis);
    // A radius of 10.5 about -1.5 reaches from -12 to 9, the full height of a capital.
    g[U'©'] = joined(ring(0, -1.5, 10.5), scaled(ascii('C'), 0.5, 0.5, 0, -1.5));
    g[U'®'] = joined(ring(0, -1.5, 10.5), scaled(ascii('R'), 0.5, 0.5, 0, -1.5));
    const auto raised_with_bar = [&](char c) {
        Shape s = scaled(ascii(c), 0.6, 0.6, 0, -12);
        s.strokes.push_back({{-4, 1}, {4, 1}});
        return s;
    };
    g[U'ª'] = raised_with_bar('a');
    g[U'º'] = raised_with_bar('o');
    g[U'«'] = Shape{-8, 8, {{{-1, -5}, {-5, 0}, {-1, 5}}, {{5, -5}, {1, 0}, {5, 5}}}};
    g[U'»'] = Shape{-8, 8, {{{1, -5}, {5, 0}, {1, 5}}, {{-5, -5}, {-1, 0}, {-5, 5}}}};
    g[U'¬'] = polyline({{-7, -2}, {7, -2}, {7, 3}}, -9, 9);
    g[U'\u00AD'] = ascii('-');
    g[U'¯'] = accent_alone(Accent::kMacron);
    // The top of the ring is at -9 - 3 = -12, on the capital line.
    g[U'°'] = ring(0, -9, 3);
    g[U'°'].left = -5;
    g[U'°'].right = 5;
    // The plus moves up 2 units to make room for the bar on the base line.
    g[U'±'] = shifted(ascii('+'), 0, -2);
    g[U'±'].strokes.push_back({{-8, 9}, {8, 9}});
    g[U'²'] = small('2', 0.55);
    g[U'³'] = small('3', 0.55);
    g[U'¹'] = small('1', 0.55);
    g[U'´'] = accent_alone(Accent::kAcute);
    g[U'µ'] = ascii('u');
    g[U'µ'].strokes.push_back({{-5, 9}, {-5, 16}});
    g[U'¶'] = Shape{-9, 9, {{{2, 9}, {2, -12}, {6, -12}}, {{6, -12}, {6, 9}}}};
    g[U'¶'].strokes.push_back(
        {{2, -12}, {-2, -12}, {-5, -10}, {-6, -7}, {-5, -4}, {-2, -2}, {2, -2}});
    g[U'·'] = ring(0, -2, 0.8);
    g[U'·'].left = -4;
    g[U'·'].right = 4;
    g[U'¸'] = polyline({{0, 9}, {0, 10.5}, {2, 11.5}, {-1.5, 13.5}}, -4, 4);
    const auto fraction = [&](char top, char bottom) {
        Shape s = joined(scaled(ascii(top), 0.45, 0.45, -5, -12),
                         scaled(ascii(bottom), 0.45, 0.45, 5, 9));
        s.strokes.push_back({{-7, 9}, {7, -12}});
        s.left = -10;
        s.right = 10;
        return s;
    };
    g[U'¼'] = fraction('1', '4');
    g[U'½'] = fraction('1', '2');
    g[U'¾'] = fraction('3', '4');
    g[U'Æ'] = Shape{-11,
                    11,
                    {{{-10, 9}, {0, -12}, {9, -12}},
                     {{0, -12}, {0, 9}, {9, 9}},
                     {{-6, 2}, {0, 2}},
                     {{0, -2}, {7, -2}}}};
    // The a and the e side by side, each narrowed to share the middle stem.
    const auto narrowed = [&](char c, double dx) {
        // Narrowed in x alone, so that the letters keep their height.
        return shifted(scaled(ascii(c), 0.62, 1, 0, 0), dx, 0);
    };
    g[U'æ'] = joined(narrowed('a', -4), narrowed('e', 4));
    g[U'Ð'] = ascii('D');
    g[U'Ð'].strokes.push_back({{-10, -1.5}, {-3, -1.5}});
    g[U'ð'] = ascii('o');
    g[U'ð'].strokes.push_back({{-2, -12}, {3, -8}, {6, -3}});
    g[U'ð'].strokes.push_back({{-3, -7}, {4, -11}});
    g[U'×'] = Shape{-9, 9, {{{-6, -8}, {6, 4}}, {{6, -8}, {-6, 4}}}};
    g[U'÷'] = joined(joined(shifted(ascii('-'), 0, 0), ring(0, -7, 0.8)), ring(0, 5, 0.8));
    g[U'Ø'] = ascii('O');
    g[U'Ø'].strokes.push_back({{-8, 11}, {8, -14}});
    g[U'ø'] = ascii('o');
    g[U'ø'].strokes.push_back({{-6, 10}, {7, -6}});
    g[U'Þ'] = ascii('P');
    // Lowers the bowl of the P by 4 units. The stem is told apart by its point count: a stroke of
    // two points stays where it is.
    for (auto& stroke : g[U'Þ'].strokes) {
        if (stroke.size() > 2) {
            for (ShapePoint& p : stroke) {
                p.y += 4;
            }
        }
    }
    // Closes the bowl at its new top: a point on the capital line has moved from -12 to -8.
    g[U'Þ'].strokes.push_back({{-7, -8}, {2, -8}});
    g[U'þ'] = ascii('p');
    // Replaces the first stroke of the p, taken to be its stem, by one that starts at the capital
    // line. The p must have at least one stroke.
    g[U'þ'].strokes[0] = {{-6, -12}, {-6, 16}};
    g[U'ß'] = Shape{-9,
                    9,
                    {{{-6, 9},
                      {-6, -7},
                      {-5, -10},
                      {-3, -12},
                      {0, -12},
                      {2, -11},
                      {3, -9},
                      {3, -7},
                      {2, -5},
                      {-1, -4},
                      {2, -3},
                      {4, -1},
                      {5, 2},
                      {5, 5},
                      {4, 7},
                      {2, 9},
                      {-1, 9}}}};
    g[kOverline] = polyline({{-8, -14}, {8, -14}}, -9, 9);
    g[kGraveAlone] = accent_alone(Accent::kGrave);
    g[kCircumflexAlone] = accent_alone(Accent::kCircumflex);
    g[kTildeAlone] = accent_alone(Accent::kTilde);
    // Not a Latin upper-half character, but the second Norwegian set puts it on "~", and
    // replacements() would throw without it.
    g[U'|'] = ascii('|');
}

// Code c gets character c + 0x80, so 0x41 gets U+00C1 (Á). A gap stops the generator with exit
// code 1 instead of leaving an empty entry in the table.
std::map<int, Shape> LatinGlyphs::upper_half() const {
    std::map<int, Shape> half;
    for (int code = 0x20; code < 0x80; ++code) {
        const auto it = glyphs_.find(static_cast<char32_t>(code + 0x80));
        if (it == glyphs_.end()) {
            std::cerr << "glyph_gen: no Latin glyph for 0x" << std::hex << code + 0x80 << "\n";
            std::exit(1);
        }
        half[code] = it->second;
    }
    return half;
}

// Walks codes and characters in step: in set 13 "@" gets § and "[" gets Ä. Too few characters, or
// one that the constructor did not build, throws from at(). The map hands the rows on in code
// order.
std::map<int, Shape> LatinGlyphs::replacements(const NationalSet& set, bool fixed_grid) const {
    std::map<int, Shape> rows;
    for (size_t i = 0; i < set.codes.size(); ++i) {
        const char code = set.codes[i];
        // Set 17 loses just its "~" row here, while set 19 loses all its rows and returns an empty
        // map, for which the caller keeps "nullptr" as the list.
        if (fixed_grid && set.proportional_only.find(code) != std::string_view::npos) {
            continue;
        }
        rows[static_cast<unsigned char>(code)] = glyphs_.at(set.characters.at(i));
    }
    return rows;
}

// Fills the codes 0x21 to 0x5F without a gap; 0x20 and 0x60 to 0x7F get no shape and become null
// entries in the table.
std::map<int, Shape> katakana_half(const std::vector<Shape>& japanese) {
    // Where the Japanese file holds its katakana (its second half, in the order of the syllabary).
    constexpr int kA = 113;  // a, i, u, e, o, then ka to ko, ... ho, then ma
    constexpr int kMi = 144;
    // The ya row is not contiguous in the file (148, 150, 152), so its three kana are named one by
    // one here and cannot be copied in a loop.
    constexpr int kYa = 148;
    constexpr int kYu = 150;
    constexpr int kYo = 152;
    constexpr int kRa = 153;
    constexpr int kWa = 158;
    constexpr int kWo = 162;
    constexpr int kN = 163;
    constexpr int kGa = 168;  // ka with the voicing marks
    constexpr int kKa = 118;
    constexpr int kPa = 188;  // ha with the half-voicing ring
    constexpr int kHa = 138;
    constexpr int kTsu = 130;
    constexpr int kComma = 1;
    constexpr int kLongBar = 2;
    const auto at = [&](int index) { return japanese.at(static_cast<size_t>(index)); };
    // The small kana stand in the lower middle of the cell.
    const auto small = [&](int index) { return scaled(at(index), 0.7, 0.7, -0.5, 11); };
    // The punctuation drawn by hand borrows the left and right bounds of the first kana, so that
    // it is centred in its cell the same way.
    const Shape frame = at(kA);
    std::map<int, Shape> half;
    // Takes the strokes of the ring and drops its own bounds in favour of the frame's.
    half[0x21] = Shape{frame.left, frame.right, ring(-9, 7.5, 1.8).strokes};
    half[0x22] = polyline({{-3, -11}, {-8, -11}, {-8, -1}}, frame.left, frame.right);
    half[0x23] = polyline({{3, 1}, {8, 1}, {8, 11}}, frame.left, frame.right);
    half[0x24] = at(kComma);
    half[0x25] = Shape{frame.left, frame.right, ring(0, 0, 1.2).strokes};
    half[0x26] = at(kWo);
    for (int i = 0; i < 5; ++i) {
        half[0x27 + i] = small(kA + i);
    }
    half[0x2C] = small(kYa);
    half[0x2D] = small(kYu);
    half[0x2E] = small(kYo);
    half[0x2F] = small(kTsu);
    half[0x30] = at(kLongBar);
    // Indices 113 to 143 go to the codes 0x31 to 0x4F; mi follows at 0x50.
    for (int i = 0; i < 31; ++i) {  // a to ma
        half[0x31 + i] = at(kA + i);
    }
    for (int i = 0; i < 4; ++i) {  // mi to mo
        half[0x50 + i] = at(kMi + i);
    }
    half[0x54] = at(kYa);
    half[0x55] = at(kYu);
    half[0x56] = at(kYo);
    for (int i = 0; i < 5; ++i) {  // ra to ro
        half[0x57 + i] = at(kRa + i);
    }
    half[0x5C] = at(kWa);
    half[0x5D] = at(kN);
    // The file has no voicing marks of their own here, so they are what remains of ga once ka is
    // taken away; the half-voicing ring comes from pa and ha likewise. The order of the arguments
    // matters.
    half[0x5E] = difference(at(kGa), at(kKa));
    half[0x5F] = difference(at(kPa), at(kHa));
    return half;
}
