#include "font.h"

#include <array>
#include <cstddef>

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

// Proportional spacing: a value and group per spacing class; the right side of a character may
// list gaps of its own for the left class that follows.
struct ClassRow {
    int spacing_class;
    int value;
    int group;
};
constexpr std::array<ClassRow, 4> kLeftClasses = {{{1, 0, 1}, {2, 2, 2}, {3, 1, 3}, {6, 0, 4}}};

struct GapEntry {
    int left_class;
    int gap;
};
struct RightRow {
    int spacing_class;
    int value;
    int group;
    std::array<GapEntry, 2> gaps;  // left class 0 ends the list
};
// An overhanging top lets a plain character tuck in under it.
constexpr std::array<RightRow, 4> kRightClasses = {{
    {1, 0, 1, {}},
    {2, 2, 2, {}},
    {3, 1, 3, {{{1, 6}}}},
    {6, 0, 4, {}},
}};

struct PairGap {
    int group_a;
    int group_b;
    int gap;
};
// Two open diagonals (as in "AV") come closer than the plain sides.
constexpr std::array<PairGap, 1> kPairGaps = {{{2, 2, 4}}};
constexpr int kBothGroupsFiveGap = 17;

struct PropState {
    bool has_previous = false;
    int code = 0;
    int width = 0;
    int right_class = 1;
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

const uint8_t* table_glyph(int code, int set) {
    const bool fixed = font_kind(set) == kFontFixed;
    switch (base_set(set)) {
        case 0:
        case 10:
            return from96(fixed ? glyphs_ascii_fixed : glyphs_ascii_prop, code);
        case 5:
        case 15:
            return from_set5(code, fixed);
        case 7:
        case 17:
            return from96(fixed ? glyphs_set7_fixed : glyphs_set7_prop, code);
        case 8:
        case 18:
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
            // Base sets without a replacement list of their own draw ASCII; any other number
            // (the user store 255 among them) holds no glyph.
            if (base_set(set) >= 0 && base_set(set) <= 19) {
                return from96(fixed ? glyphs_ascii_fixed : glyphs_ascii_prop, code);
            }
            return nullptr;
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

const RightRow* right_row(int spacing_class) {
    for (const RightRow& row : kRightClasses) {
        if (row.spacing_class == spacing_class) {
            return &row;
        }
    }
    return &kRightClasses[0];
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
    const RightRow* before = right_row(previous.right_class);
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
    if (is_digit(code) && is_digit(previous.code) && base_set(set) != 17) {
        return 42 - previous.width;
    }
    const ClassRow* next = left_row(metrics.left_class);
    if (before->group == 5 && next->group == 5) {
        return kBothGroupsFiveGap;
    }
    for (const GapEntry& entry : before->gaps) {
        if (entry.left_class == metrics.left_class) {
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

int prop_advance(int code, const uint8_t* glyph) {
    const GlyphMetrics metrics = glyph_metrics(glyph);
    previous = {true, code, metrics.width, metrics.right_class};
    return metrics.width + kRoomBetween;
}

void prop_forget() {
    previous.has_previous = false;
}

}  // namespace tolvex
