#include "font.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "glyph_tables.h"

namespace tolvex {
namespace {

constexpr uint8_t kEnd = 0x00;
constexpr uint8_t kStrokesEnd = 0xFF;
constexpr uint8_t kPenDownCode = 0xE4;
constexpr uint8_t kOrigin = 0x80;  // a coordinate byte of 0
constexpr int kMetricBytes = 5;
constexpr int kFirstCode = 0x20;
constexpr int kRoomBetween = 14;  // grid units between two proportional glyph bodies

constinit CharsetState charsets;

// Proportional spacing. Each side of a glyph has a spacing class (the glyph tables' metrics):
// 1-4 straight, 5 and 7-9 round, 10-13 open at the top, 14-17 open at the bottom (each from the
// ink near the edge of the body to far from it), 6 and 18-20 small marks, 21 the blank; right
// sides also 22, a bar at the top, and 23, a foot. A class has a value (how much of the room
// between two bodies its open side already leaves) and a group (1 straight, 2 round, 3 open at
// the top, 4 open at the bottom, 5 small marks); a pair of groups has a gap of its own, and a
// right side may list gaps for the left classes that can tuck in beside it.
struct ClassRow {
    int spacing_class;
    int value;
    int group;
};
constexpr std::array<ClassRow, 21> kLeftClasses = {{
    {1, 0, 1},  {2, 0, 1},  {3, 1, 1},  {4, 2, 1},  {5, 1, 2},  {6, 0, 5},  {7, 1, 2},
    {8, 2, 2},  {9, 2, 2},  {10, 1, 3}, {11, 1, 3}, {12, 2, 3}, {13, 3, 3}, {14, 1, 4},
    {15, 1, 4}, {16, 2, 4}, {17, 3, 4}, {18, 0, 5}, {19, 0, 5}, {20, 0, 5}, {21, 0, 1},
}};

// Keys of the gap lists: a left class, or the glyph code of a non-spacing character.
struct GapEntry {
    int key;
    int gap;
};
// A non-spacing accent has the body of a small letter with its ink in the middle: after a
// character it goes back by that body to stand over the character.
constexpr int kAcute = 100;
constexpr int kGrave = 101;
constexpr int kCircumflex = 102;
constexpr int kDiaeresis = 103;
constexpr int kTilde = 104;
constexpr int kOverPrevious = -16;
constexpr std::array<GapEntry, 5> kAccentGaps = {{{kAcute, kOverPrevious},
                                                  {kGrave, kOverPrevious},
                                                  {kCircumflex, kOverPrevious},
                                                  {kDiaeresis, kOverPrevious},
                                                  {kTilde, kOverPrevious}}};
// A right side's own gaps, then those of the accents.
template <size_t N>
constexpr std::array<GapEntry, N + kAccentGaps.size()> with_accent_gaps(
    const std::array<GapEntry, N>& own) {
    std::array<GapEntry, N + kAccentGaps.size()> gaps{};
    std::copy(own.begin(), own.end(), gaps.begin());
    std::copy(kAccentGaps.begin(), kAccentGaps.end(), gaps.begin() + N);
    return gaps;
}
// Beside a bar at the top, a side open at the top tucks in under it; beside a foot, a side
// open at the bottom stands over it; a unit apart, so that they never touch.
constexpr auto kBarGaps = with_accent_gaps<4>({{{10, 1}, {11, 1}, {12, 1}, {13, 1}}});
constexpr auto kFootGaps = with_accent_gaps<4>({{{14, 1}, {15, 1}, {16, 1}, {17, 1}}});

struct RightRow {
    int spacing_class;
    int value;
    int group;
    std::span<const GapEntry> gaps;
};
constexpr std::array<RightRow, 23> kRightClasses = {{
    {1, 0, 1, kAccentGaps},  {2, 0, 1, kAccentGaps},  {3, 1, 1, kAccentGaps},
    {4, 2, 1, kAccentGaps},  {5, 1, 2, kAccentGaps},  {6, 0, 5, kAccentGaps},
    {7, 1, 2, kAccentGaps},  {8, 2, 2, kAccentGaps},  {9, 2, 2, kAccentGaps},
    {10, 1, 3, kAccentGaps}, {11, 1, 3, kAccentGaps}, {12, 2, 3, kAccentGaps},
    {13, 3, 3, kAccentGaps}, {14, 1, 4, kAccentGaps}, {15, 1, 4, kAccentGaps},
    {16, 2, 4, kAccentGaps}, {17, 3, 4, kAccentGaps}, {18, 0, 5, kAccentGaps},
    {19, 0, 5, kAccentGaps}, {20, 0, 5, kAccentGaps}, {21, 0, 1, kAccentGaps},
    {22, 3, 4, kBarGaps},    {23, 3, 3, kFootGaps},
}};
// Set 18 (the Japanese glyphs, whose bodies are as wide as the cell): straight, round, open at
// the top and open at the bottom, each near the edge or away from it, then the small marks.
// Their bodies stand a few units further apart than the Latin letters'.
constexpr std::array<RightRow, 9> kSet18RightClasses = {{
    {1, -3, 1, {}},
    {2, -2, 1, {}},
    {3, -3, 2, {}},
    {4, -2, 2, {}},
    {5, -3, 3, {}},
    {6, -2, 3, {}},
    {7, -3, 4, {}},
    {8, -2, 4, {}},
    {9, 0, 5, {}},
}};

struct PairGap {
    int group_a;
    int group_b;
    int gap;
};
// Two straight sides keep 14 - 6 = 8 grid units between them, two small letters 7; round sides
// come a unit closer, and a side open at the top beside one open at the bottom (as in "AV",
// "LT"), or a small mark under a side open at the bottom ("V."), closer still. No pair comes
// closer than 14 - 7 less the largest values of two sides (3 each): one unit.
constexpr std::array<PairGap, 15> kPairGaps = {{
    {1, 1, 6},
    {1, 2, 6},
    {1, 3, 6},
    {1, 4, 6},
    {1, 5, 6},
    {2, 2, 7},
    {2, 3, 6},
    {2, 4, 6},
    {2, 5, 6},
    {3, 3, 5},
    {3, 4, 7},
    {3, 5, 6},
    {4, 4, 6},
    {4, 5, 7},
    {5, 5, 6},
}};
constexpr int kBothGroupsFiveGap = 17;

// Characters that stand over their neighbour instead of beside it, with the glyph code that
// keys their gaps: the accents of the national sets 1 to 4 (looked up as 11 to 14) and the
// acute and diaeresis of the Latin upper half (bytes 0xB4 and 0xA8) in sets 17 and 27.
struct NonSpacingRow {
    int set;
    int code;
    int glyph_code;
};
constexpr std::array<NonSpacingRow, 22> kNonSpacing = {{
    {11, '\'', kAcute},    {11, '`', kGrave},      {11, '^', kCircumflex}, {11, '~', kTilde},
    {11, '@', kDiaeresis}, {12, '\'', kAcute},     {12, '`', kGrave},      {12, '^', kCircumflex},
    {13, '\'', kAcute},    {13, '`', kGrave},      {13, '^', kCircumflex}, {13, '~', kTilde},
    {13, '@', kDiaeresis}, {14, '\'', kAcute},     {14, '`', kGrave},      {14, '^', kCircumflex},
    {14, '~', kTilde},     {14, '@', kDiaeresis},  {17, 0x34, kAcute},     {17, 0x28, kDiaeresis},
    {27, 0x34, kAcute},    {27, 0x28, kDiaeresis},
}};

struct PropState {
    bool has_previous = false;
    int code = 0;
    int width = 0;
    const RightRow* right = &kRightClasses[0];
};
constinit PropState previous;

std::array<uint8_t, 256> work{};

int low7(int code) {
    return code & 0x7F;
}

int base_set(int set) {
    if (set >= 0 && set <= 29) {
        return set % 10;
    }
    if (set >= 30 && set <= 59) {
        return 10 + set % 10;
    }
    return set;
}

bool holds(int code, int set) {
    switch (set) {
        case 7:
        case 17:
        case 27:
            return true;
        case 8:
        case 18:
        case 28:
            return low7(code) < 0x60;
        case 127:
            return code < 0x7D;
        default:
            return code < 0x80 || charsets.mode != 1;
    }
}

const uint8_t* from96(const uint8_t* const (&table)[96], int code) {
    const int index = low7(code) - kFirstCode;
    return index >= 0 && index < 96 ? table[index] : nullptr;
}

const uint8_t* from128(const uint8_t* const (&table)[128], int code) {
    return code >= 0 && code < 128 ? table[code] : nullptr;
}

// Base set 5 on either grid: the marks, then "P", "Q" and the small letters; ASCII otherwise.
const uint8_t* from_set5(int code, bool fixed) {
    const int c = low7(code);
    if (c >= 'A' && c <= 'O') {
        return (fixed ? glyphs_marks_fixed : glyphs_marks_prop)[c - 'A'];
    }
    if (c == 'P' || c == 'Q') {
        return (fixed ? glyphs_set5_rest_fixed : glyphs_set5_rest_prop)[c - 'P'];
    }
    if (c >= 'a' && c <= 'z') {
        return (fixed ? glyphs_set5_rest_fixed : glyphs_set5_rest_prop)[2 + c - 'a'];
    }
    return from96(fixed ? glyphs_ascii_fixed : glyphs_ascii_prop, code);
}

// A national set's glyph for a code in its replacement list, else the ASCII glyph.
const uint8_t* from_list(int code, int base, bool fixed) {
    const GlyphReplacement* list = (fixed ? replacements_fixed : replacements_prop)[base];
    for (; list != nullptr && list->code != 0; ++list) {
        if (list->code == low7(code)) {
            return list->glyph;
        }
    }
    return from96(fixed ? glyphs_ascii_fixed : glyphs_ascii_prop, code);
}

const uint8_t* table_glyph(int code, int set) {
    const bool fixed = font_kind(set) == kFontFixed;
    const int base = base_set(set);
    switch (base) {
        case 0:
            return from96(fixed ? glyphs_ascii_fixed : glyphs_ascii_prop, code);
        case 5:
            return from_set5(code, fixed);
        case 7:
            return from96(fixed ? glyphs_set7_fixed : glyphs_set7_prop, code);
        case 8:
            return from96(fixed ? glyphs_set8_fixed : glyphs_set8_prop, code);
        case 99:
            return from128(glyphs_set99, code);
        case 126:
            return from128(glyphs_set126, code);
        case 127:
            if (code == '0' || code == '^' || code == '_') {
                return from96(glyphs_set8_fixed, code);
            }
            return from128(glyphs_set127, code);
        default:
            // Any other number (the user store 255 among them) holds no glyph.
            return base >= 1 && base <= 19 ? from_list(code, base, fixed) : nullptr;
    }
}

// Copies a glyph up to and with its end (the trailer's closing 0x00 on the proportional grid).
void copy_glyph(const uint8_t* glyph) {
    size_t out = 0;
    if (glyph[0] == kPenDownCode) {
        work[out++] = kOrigin;
        work[out++] = kOrigin;
    }
    size_t in = 0;
    while (out + 8 < work.size()) {
        const uint8_t code = glyph[in];
        if (code == kEnd) {
            break;
        }
        if (code == kStrokesEnd) {
            for (int i = 0; i <= kMetricBytes; ++i) {
                work[out++] = glyph[in++];
            }
            break;
        }
        for (int i = 0; i < glyph_code_length(code); ++i) {
            work[out++] = glyph[in++];
        }
    }
    work[out] = kEnd;
}

const ClassRow* left_row(int spacing_class) {
    for (const ClassRow& row : kLeftClasses) {
        if (row.spacing_class == spacing_class) {
            return &row;
        }
    }
    return &kLeftClasses[0];
}

// The set-8 table's proportional glyphs carry the right classes of the set-18 rows.
const RightRow* right_row(int spacing_class, int set) {
    const std::span<const RightRow> rows = base_set(set) == 8
                                               ? std::span<const RightRow>(kSet18RightClasses)
                                               : std::span<const RightRow>(kRightClasses);
    for (const RightRow& row : rows) {
        if (row.spacing_class == spacing_class) {
            return &row;
        }
    }
    return &rows[0];
}

// The set a non-spacing row names: 1 to 4 and 21 to 24 are the national sets 11 to 14.
int nonspacing_set(int set) {
    if ((set >= 1 && set <= 4) || (set >= 21 && set <= 24)) {
        return 10 + set % 10;
    }
    return set;
}

// The glyph code of a non-spacing character, or 0.
int nonspacing_glyph_code(int code, int set) {
    const int looked_up = nonspacing_set(set);
    for (const NonSpacingRow& row : kNonSpacing) {
        if (row.set == looked_up && row.code == low7(code)) {
            return row.glyph_code;
        }
    }
    return 0;
}

int pair_gap(int a, int b) {
    for (const PairGap& pair : kPairGaps) {
        if (pair.group_a == a && pair.group_b == b) {
            return pair.gap;
        }
    }
    return 0;
}

bool is_digit(int code) {
    return low7(code) >= '0' && low7(code) <= '9';
}

// The gap the character keeps after the previous one.
int prop_gap(int code, int set, const GlyphMetrics& metrics) {
    const RightRow* before = previous.right;
    if (glyph_is_mark(code, set)) {
        const bool after_a_glyph = previous.has_previous && previous.code != ' ';
        return after_a_glyph ? kRoomBetween - before->value : -28;
    }
    if (!previous.has_previous || previous.code == ' ') {
        return kRoomBetween;
    }
    if (code == ' ') {
        return 0;
    }
    // Digits keep a fixed pitch, but not those of the set-7 table.
    if (is_digit(code) && is_digit(previous.code) && base_set(set) != 7) {
        return 42 - previous.width;
    }
    const ClassRow* next = left_row(metrics.left_class);
    if (before->group == 5 && next->group == 5) {
        return kBothGroupsFiveGap;
    }
    const int glyph_code = nonspacing_glyph_code(code, set);
    const int key = glyph_code != 0 ? glyph_code : metrics.left_class;
    for (const GapEntry& entry : before->gaps) {
        if (entry.key == key) {
            return entry.gap;
        }
    }
    const int a = next->group < before->group ? next->group : before->group;
    const int b = next->group < before->group ? before->group : next->group;
    return kRoomBetween - before->value - next->value - pair_gap(a, b);
}

}  // namespace

bool set_number_valid(int set) {
    return (set >= 0 && set <= 59) || set == 99;
}

int font_kind(int set) {
    if ((set >= 10 && set <= 19) || (set >= 40 && set <= 49)) {
        return kFontProportional;
    }
    if ((set >= 20 && set <= 29) || (set >= 50 && set <= 59)) {
        return kFontPropFixedPitch;
    }
    return kFontFixed;
}

void charset_designate(int index, uint8_t set) {
    if (index < 0 || index > 3) {
        return;
    }
    charsets.designated[index] = set;
    if (index == charsets.shift) {
        charsets.active_kind = font_kind(set);
    }
}

uint8_t charset_designation(int index) {
    return index >= 0 && index <= 3 ? charsets.designated[index] : 0;
}

void charset_shift_set(uint8_t shift) {
    charsets.shift = shift != 0 ? 1 : 0;
    charsets.active_kind = font_kind(charsets.designated[charsets.shift]);
}

void charset_mode_set(int mode) {
    charsets.mode = mode;
}

int active_font_kind() {
    return charsets.active_kind;
}

void active_font_kind_set(int kind) {
    charsets.active_kind = kind;
}

CharsetState charset_save() {
    return charsets;
}

void charset_restore(const CharsetState& state) {
    charsets = state;
}

int charset_select_for(int code) {
    if (charsets.mode == 3 && low7(code) > 0x20 &&
        (charsets.pending_shift == 0x8E || charsets.pending_shift == 0x8F)) {
        const int set = charsets.designated[charsets.pending_shift == 0x8E ? 2 : 3];
        charsets.pending_shift = 0;
        return set;
    }
    int set = charsets.designated[charsets.shift];
    if (code >= 0x80) {
        if (charsets.mode == 3) {
            set = charsets.designated[charsets.eight_bit_index & 3];
        } else if (charsets.mode == 1) {
            switch (set) {
                case 0:
                case 10:
                case 20:
                    set += 7;
                    break;
                case 6:
                case 16:
                case 26:
                    set += 2;
                    break;
                default:
                    set = 0;
                    break;
            }
        }
    }
    if (charsets.mode == 3) {
        charsets.pending_shift = static_cast<uint8_t>(code);
    }
    return set;
}

const uint8_t* glyph_lookup(int code, int set) {
    if (code < 0 || code > 0xFF || low7(code) < kFirstCode || !holds(code, set)) {
        return nullptr;
    }
    const uint8_t* glyph = table_glyph(code, set);
    if (glyph == nullptr) {
        return nullptr;
    }
    copy_glyph(glyph);
    return work.data();
}

bool glyph_is_mark(int code, int set) {
    return (set == 5 || set == 15 || set == 25) && low7(code) >= 'A' && low7(code) <= 'O';
}

int glyph_code_length(uint8_t code) {
    if (code == 0xFC || code == 0xFD) {
        return 4;
    }
    if (code == 0xFE || (code >= 0x1D && code <= 0xE3)) {
        return 2;
    }
    return 1;
}

GlyphMetrics glyph_metrics(const uint8_t* glyph) {
    size_t i = 0;
    while (glyph[i] != kEnd && glyph[i] != kStrokesEnd && i < work.size()) {
        i += static_cast<size_t>(glyph_code_length(glyph[i]));
    }
    if (glyph[i] != kStrokesEnd) {
        return {160 - 128, 1, 1, 1, 1, false};
    }
    return {glyph[i + 1] - 128, glyph[i + 2],       glyph[i + 3],
            glyph[i + 4] - 128, glyph[i + 5] - 128, true};
}

int prop_back(int code, int set, const uint8_t* glyph) {
    return kRoomBetween - prop_gap(code, set, glyph_metrics(glyph));
}

int prop_advance(int code, int set, const uint8_t* glyph) {
    const GlyphMetrics metrics = glyph_metrics(glyph);
    previous = {true, code, metrics.width, right_row(metrics.right_class, set)};
    return metrics.width + kRoomBetween;
}

bool glyph_nonspacing(int code, int set) {
    return nonspacing_glyph_code(code, set) != 0;
}

void prop_forget() {
    previous.has_previous = false;
}

}  // namespace tolvex
