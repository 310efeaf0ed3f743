/*
 * Reads one line of NC tokens into an nc_block. nc_read_block makes the block current in the
 * shared reader state and passes each letter to nc_dispatch_word, which looks in the active letter
 * set and then in the main table; the handler found reads the number after the letter and, for
 * most letters, stores it with a presence flag. A G code can change the letter set part way
 * through the line, so word order matters; nc_block_end puts the set back. Tool, program and
 * sequence numbers live in the reader and outlast the block.
 */
#include "blocks.h"

#include <array>
#include <climits>
#include <cstddef>
#include <span>
#include <type_traits>

#include "error_codes.h"
#include "frame.h"
#include "gcode_tables.h"
#include "input.h"
#include "numeric.h"
#include "params.h"
#include "tokens.h"

namespace tolvex {
namespace {

constexpr int32_t kNumberLimit = 9999;  // program and sequence numbers
constexpr int32_t kMaxCode = 99;        // G and M numbers
constexpr int32_t kMaxD = 16;
constexpr int32_t kMaxH = 8;

// Decimal point bits: a number without a point is read in whole units.
constexpr uint32_t kWholeAxisWords = 0x01;
constexpr uint32_t kWholeFeed = 0x02;

// One instance serves all reading, so reads must not nest: the inner one would leave block null
// and the letter set at 0. Outside nc_read_block, block is null.
struct ReaderState {
    nc_block* block = nullptr;  // the block being read
    int32_t letter_set = 0;
    int32_t current_tool = 0;
    int32_t program_number = 0;
    int32_t sequence_number = 0;
    int32_t decimal_point_mode = 0;
    uint32_t decimal_point_bits = 0;
};
constinit ReaderState reader;

using WordHandler = int32_t (*)(nc_block& block);

struct WordRow {
    char letter;
    WordHandler handler;
};

// How a real word reads a number written without a decimal point.
enum class RealFormat : uint8_t {
    kAxis,   // whole units with decimal point bit 0, else least increments
    kFeed,   // whole units with decimal point bit 1, else least increments
    kPlain,  // the number itself
};

NcUnitFormat unit_format(RealFormat format) {
    switch (format) {
        case RealFormat::kAxis:
            return (reader.decimal_point_bits & kWholeAxisWords) ? NcUnitFormat::kWholeUnit
                                                                 : NcUnitFormat::kLeastIncrement;
        case RealFormat::kFeed:
            return (reader.decimal_point_bits & kWholeFeed) ? NcUnitFormat::kWholeUnit
                                                            : NcUnitFormat::kLeastIncrement;
        case RealFormat::kPlain:
            break;
    }
    return NcUnitFormat::kPlain;
}

// Angles and dwell times read with the millimetre scale whatever the units are.
bool read_real(float* value, int range_bits, RealFormat format, bool mm_scale) {
    if (!mm_scale) {
        return nc_read_real_word(value, range_bits, unit_format(format));
    }
    const bool mm = nc_units_is_mm();
    // The millimetre scale applies to this one read; the result is held so that the units are
    // restored after a failed read too.
    nc_units_set(1);
    const bool read = nc_read_real_word(value, range_bits, unit_format(format));
    nc_units_set(mm ? 1 : 0);
    return read;
}

// An integer word stored in the block; outside [low, high] it stores nothing.
template <auto Field, NcWord Word, int32_t Low = INT32_MIN, int32_t High = INT32_MAX,
          int32_t RangeError = kNcErrorRange>
int32_t int_word(nc_block& block) {
    int32_t v = 0;
    if (!nc_read_int_word(&v)) {
        return kNcErrorIncomplete;
    }
    // The number is already consumed, so after a range error reading carries on behind it, with
    // the field and its presence flag unchanged.
    if (v < Low || v > High) {
        return RangeError;
    }
    using FieldType = std::remove_reference_t<decltype(block.*Field)>;
    block.*Field = static_cast<FieldType>(v);
    block.present[Word] = 1;
    return 0;
}

template <float nc_block::*Field, NcWord Word, int RangeBits, RealFormat Format,
          bool MmScale = false>
int32_t real_word(nc_block& block) {
    float v = 0.0f;
    if (!read_real(&v, RangeBits, Format, MmScale)) {
        return kNcErrorIncomplete;
    }
    block.*Field = v;
    block.present[Word] = 1;
    return 0;
}

// A number read and checked against [0, limit], for the words that do not store in the block.
int32_t read_bounded(int32_t* v, int32_t limit, int32_t range_error) {
    // On a range error v still holds the rejected number, so callers test the result before using
    // it.
    if (!nc_read_int_word(v)) {
        return kNcErrorIncomplete;
    }
    return (*v < 0 || *v > limit) ? range_error : 0;
}

int32_t word_o(nc_block&) {
    int32_t v = 0;
    const int32_t result = read_bounded(&v, kNumberLimit, kNcErrorRange);
    if (result == 0) {
        reader.program_number = v;
    }
    return result;
}

int32_t word_n(nc_block&) {
    int32_t v = 0;
    const int32_t result = read_bounded(&v, kNumberLimit, kNcErrorRange);
    if (result == 0) {
        reader.sequence_number = v;
    }
    return result;
}

// T takes effect when read, not when its block runs.
int32_t word_t(nc_block& block) {
    int32_t v = 0;
    // T9 exceeds the limit of 8: it gives kNcErrorRange and the current tool stays.
    const int32_t result = read_bounded(&v, kMaxToolNumber, kNcErrorRange);
    if (result == 0) {
        reader.current_tool = v;
        block.present[kWordT] = 1;
    }
    return result;
}

int32_t word_g(nc_block& block) {
    int32_t v = 0;
    const int32_t result = read_bounded(&v, kMaxCode, kNcErrorNotAccepted);
    // A number such as 100 never reaches nc_g_code; for the rest, that call's result becomes the
    // word's result.
    return result == 0 ? nc_g_code(block, v) : result;
}

int32_t word_m(nc_block& block) {
    int32_t v = 0;
    const int32_t result = read_bounded(&v, kMaxCode, kNcErrorNotAccepted);
    if (result == 0) {
        block.present[kWordM] = 1;
        nc_m_code(block, v);
    }
    return result;
}

// Accepts a letter without using it. The number must still be read, or nc_read_block would meet it
// as a number without a letter.
int32_t word_dropped(nc_block&) {
    int32_t v = 0;
    return nc_read_int_word(&v) ? 0 : kNcErrorIncomplete;
}

int32_t word_f(nc_block& block) {
    float v = 0.0f;
    if (!read_real(&v, 27, RealFormat::kFeed, false)) {
        return kNcErrorIncomplete;
    }
    // Scaled in double and then narrowed: 250000 becomes 250. real_word has no such step, hence
    // the separate handler.
    block.f = static_cast<float>(v * 0.001);  // thousandths to millimetres per minute
    block.present[kWordF] = 1;
    return 0;
}

constexpr auto word_s = int_word<&nc_block::s, kWordS>;
constexpr auto word_p = int_word<&nc_block::p, kWordP>;
constexpr auto word_l = int_word<&nc_block::l, kWordL>;
constexpr auto word_cycle_k = int_word<&nc_block::cycle_k, kWordCycleK>;
constexpr auto word_d = int_word<&nc_block::d, kWordD, 0, kMaxD>;
constexpr auto word_h = int_word<&nc_block::h, kWordH, 0, kMaxH>;

template <float nc_block::*Field, NcWord Word>
constexpr auto length_word = real_word<Field, Word, 23, RealFormat::kAxis>;

constexpr auto word_x = length_word<&nc_block::x, kWordX>;
constexpr auto word_y = length_word<&nc_block::y, kWordY>;
constexpr auto word_z = length_word<&nc_block::z, kWordZ>;
constexpr auto word_i = length_word<&nc_block::i, kWordI>;
constexpr auto word_j = length_word<&nc_block::j, kWordJ>;
constexpr auto word_k = length_word<&nc_block::k, kWordK>;
constexpr auto word_b = length_word<&nc_block::b, kWordB>;
constexpr auto word_c = length_word<&nc_block::c, kWordC>;
// Same letters as the axis words but separate fields and flags, so an X in a coordinate or data
// setting block is not taken for a move target.
constexpr auto word_alt_x = length_word<&nc_block::alt_x, kWordAltX>;
constexpr auto word_alt_y = length_word<&nc_block::alt_y, kWordAltY>;
constexpr auto word_alt_z = length_word<&nc_block::alt_z, kWordAltZ>;
constexpr auto word_cycle_q = length_word<&nc_block::cycle_q, kWordCycleQ>;
constexpr auto word_g10_r = length_word<&nc_block::g10_r, kWordG10R>;
constexpr auto word_g39_i = length_word<&nc_block::g39_i, kWordG39I>;
constexpr auto word_g39_j = length_word<&nc_block::g39_j, kWordG39J>;
constexpr auto word_r = real_word<&nc_block::r, kWordR, 27, RealFormat::kAxis>;
constexpr auto word_a = real_word<&nc_block::a, kWordA, 23, RealFormat::kAxis, true>;
constexpr auto word_alt_a = real_word<&nc_block::alt_a, kWordAltA, 23, RealFormat::kAxis, true>;
constexpr auto word_dwell_x =
    real_word<&nc_block::dwell_x, kWordDwellX, 23, RealFormat::kAxis, true>;
constexpr auto word_real_p = real_word<&nc_block::real_p, kWordRealP, 23, RealFormat::kPlain>;

// Also the fallback for a letter that the active set lacks. L is the one letter without a row, so
// it is accepted only under the data setting set.
constexpr WordRow kMainTable[] = {
    {'O', word_o},       {'G', word_g},       {'N', word_n},       {'T', word_t},
    {'S', word_s},       {'F', word_f},       {'M', word_m},       {'X', word_x},
    {'Y', word_y},       {'Z', word_z},       {'I', word_i},       {'J', word_j},
    {'K', word_k},       {'R', word_r},       {'Q', word_dropped}, {'P', word_p},
    {'D', word_d},       {'H', word_h},       {'A', word_a},       {'B', word_b},
    {'C', word_c},       {'E', word_dropped}, {'U', word_dropped}, {'V', word_dropped},
    {'W', word_dropped},
};

// A set overrides letters and forbids none: F is not in this one, so it still reaches word_f
// through the main table.
constexpr WordRow kSetMove[] = {{'A', word_a}, {'B', word_b}, {'C', word_c},
                                {'X', word_x}, {'Y', word_y}, {'Z', word_z}};
constexpr WordRow kSetArc[] = {{'R', word_r}, {'I', word_i}, {'J', word_j}, {'K', word_k},
                               {'X', word_x}, {'Y', word_y}, {'Z', word_z}};
constexpr WordRow kSetDwell[] = {{'X', word_dwell_x}, {'P', word_p}};
constexpr WordRow kSetCoordinate[] = {
    {'X', word_alt_x}, {'Y', word_alt_y}, {'Z', word_alt_z}, {'A', word_alt_a}};
constexpr WordRow kSetCompensation[] = {{'X', word_x}, {'Y', word_y}, {'Z', word_z}, {'D', word_d}};
constexpr WordRow kSetLengthOffset[] = {{'Z', word_z}, {'H', word_h}};
constexpr WordRow kSetScaling[] = {
    {'X', word_alt_x}, {'Y', word_alt_y}, {'Z', word_alt_z}, {'P', word_real_p}};
// Two letters change meaning here: Q, dropped by the main table, is stored as a length, and K
// becomes an integer instead of a length.
constexpr WordRow kSetCycle[] = {{'X', word_x}, {'Y', word_y},       {'Z', word_z},
                                 {'R', word_r}, {'Q', word_cycle_q}, {'F', word_f},
                                 {'I', word_i}, {'K', word_cycle_k}, {'P', word_p}};
constexpr WordRow kSetDataSetting[] = {{'X', word_alt_x}, {'Y', word_alt_y}, {'Z', word_alt_z},
                                       {'A', word_alt_a}, {'B', word_b},     {'C', word_c},
                                       {'P', word_p},     {'L', word_l},     {'R', word_g10_r}};
constexpr WordRow kSetReference[] = {{'X', word_alt_x}, {'Y', word_alt_y}, {'Z', word_alt_z}};
constexpr WordRow kSetCorner[] = {
    {'I', word_g39_i}, {'J', word_g39_j}, {'X', word_alt_x}, {'Y', word_alt_y}};

// A word table by letter, A to Z: the handler or null.
using LetterTable = std::array<WordHandler, 26>;

// The tables are built at compile time, where a row letter outside A to Z would be an
// out-of-bounds index and fail the build. Of two rows for one letter the last would win.
constexpr LetterTable by_letter(std::span<const WordRow> rows) {
    LetterTable table{};
    for (const WordRow& row : rows) {
        table[static_cast<size_t>(row.letter - 'A')] = row.handler;
    }
    return table;
}

constexpr LetterTable kMainByLetter = by_letter(kMainTable);

// Indexed by the letter set kind; kind 0 and kind 10 have no set of their own.
constexpr LetterTable kLetterSets[] = {
    {},
    by_letter(kSetMove),
    by_letter(kSetArc),
    by_letter(kSetDwell),
    by_letter(kSetCoordinate),
    by_letter(kSetCompensation),
    by_letter(kSetLengthOffset),
    by_letter(kSetScaling),
    by_letter(kSetCycle),
    by_letter(kSetDataSetting),
    {},
    by_letter(kSetReference),
    by_letter(kSetCorner),
};
// Equal to 13. A table's position is its kind, so the cycle set must stay at index 8 to match
// kLetterSetCycle.
constexpr int32_t kLetterSetCount = static_cast<int32_t>(std::size(kLetterSets));

// The read loops have no other exit, so nc_token_get has to deliver one of these at the end of the
// text as well.
bool is_block_end(int32_t token) {
    return token == '\r' || token == '\n';
}

// Characters a block may hold without meaning.
bool is_skipped(int32_t token) {
    switch (token) {
        case ' ':
        case '%':
        case '&':
        case '\'':
        case ')':
        case '*':
        case ',':
            return true;
        default:
            return token >= ';' && token <= '@';
    }
}

bool is_letter(int32_t token) {
    // The range is tested first because the token indexes the table. Lower case passes here, but
    // nc_dispatch_word then refuses it.
    return token >= 0 && token < 0x80 &&
           (char_class_table[static_cast<size_t>(token)] & (kClassUpper | kClassLower));
}

}  // namespace

// Clears nothing in the block: fields that get no word keep what the caller put there.
void nc_read_block(nc_block& block) {
    reader.block = &block;
    int32_t token = nc_token_get();
    while (!is_block_end(token)) {
        if (nc_token_is_number(token)) {
            // A number without a letter: its value bytes go with it.
            nc_error(kNcErrorNotAccepted);
            // The skip returns the token after the number, so the loop must not fetch another.
            token = nc_token_skip_number(token);
            continue;
        }
        if (token == '/') {
            // Comes back with the line end pushed back or, when the slash is ignored, with nothing
            // consumed; the fetch below suits both.
            nc_block_delete();
        } else if (is_letter(token)) {
            nc_error(nc_dispatch_word(token));
        } else if (!is_skipped(token) && token > 0x20) {
            // Control characters and the blank, up to 0x20, are passed over without an error.
            nc_error(kNcErrorNotAccepted);
        }
        token = nc_token_get();
    }
    nc_block_end();
    // From here nc_dispatch_word refuses every letter, so no handler can write to a block whose
    // reading is over.
    reader.block = nullptr;
}

int32_t nc_dispatch_word(int32_t letter) {
    if (letter < 'A' || letter > 'Z' || reader.block == nullptr) {
        return kNcErrorNotAccepted;
    }
    const auto index = static_cast<size_t>(letter - 'A');
    WordHandler handler = nullptr;
    // nc_letter_set_select stores the kind unchecked, so the check is here; kind 0 or one out of
    // range uses the main table alone.
    if (reader.letter_set > 0 && reader.letter_set < kLetterSetCount) {
        handler = kLetterSets[reader.letter_set][index];
    }
    // With the cycle set, K runs word_cycle_k, while S finds null and falls back to word_s.
    if (handler == nullptr) {
        handler = kMainByLetter[index];
    }
    return handler != nullptr ? handler(*reader.block) : kNcErrorNotAccepted;
}

void nc_error(int32_t code) {
    error_set(code);
}

void nc_block_delete() {
    // With the parameter nonzero the slash is ignored and the words after it are read as usual.
    if (param_get(PARAM_BLOCK_SKIP_OFF) != 0) {
        return;
    }
    int32_t token = nc_token_get();
    while (!is_block_end(token)) {
        // Numbers are skipped whole, so that a value byte equal to CR or LF is not taken for the
        // end of the line.
        token = nc_token_is_number(token) ? nc_token_skip_number(token) : nc_token_get();
    }
    // Given back because the loop in nc_read_block ends on this token.
    input_ungetc(token);
}

void nc_block_end() {
    // A set meant to last longer has to be selected again for each block.
    reader.letter_set = 0;
}

void nc_letter_set_select(int32_t kind) {
    reader.letter_set = kind;
}

int32_t nc_letter_set_kind() {
    return reader.letter_set;
}

int32_t nc_current_tool() {
    return reader.current_tool;
}

// Stores the number unchecked; the limit of 8 is applied only to T words.
void nc_current_tool_set(int32_t tool) {
    reader.current_tool = tool;
}

void nc_reader_numbers_reset() {
    reader.program_number = 0;
    reader.sequence_number = 0;
}

void nc_decimal_point_mode_set(int32_t mode) {
    reader.decimal_point_mode = mode;
}

void nc_decimal_point_mode_notify(int32_t, int32_t value) {
    nc_decimal_point_mode_set(value);
}

// Mode 1 reads axis words and feed in whole units, 2 only the feed, 3 only axis words; any other
// mode leaves both in least increments.
void nc_decimal_point_bits_update() {
    switch (reader.decimal_point_mode) {
        case 1:
            reader.decimal_point_bits = kWholeAxisWords | kWholeFeed;
            break;
        case 2:
            reader.decimal_point_bits = kWholeFeed;
            break;
        case 3:
            reader.decimal_point_bits = kWholeAxisWords;
            break;
        default:
            reader.decimal_point_bits = 0;
            break;
    }
}

}  // namespace tolvex
