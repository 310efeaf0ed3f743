// NC tokens: the tokenizer turns the characters of the convert text into address letters,
// other characters and packed numbers in a ring; the number readers unpack a number, scale it
// to the converter's units and test its range. Comments never leave the tokenizer.
#pragma once

#include <cstdint>

namespace tolvex {

// A packed number: a header byte, then 1 to 4 value bytes (least significant first) unless
// the overflow bit is set.
inline constexpr int32_t kNumberHeader = 0x80;
inline constexpr int32_t kNumberOverflow = 0x40;
inline constexpr int32_t kNumberSizeMask = 0x30;  // 0x00: 1 value byte ... 0x30: 4
inline constexpr int32_t kNumberMinus = 0x08;
// d: 0 = no decimal point, else 1 + the decimals kept (at most 5: 6; 7 only with overflow).
inline constexpr int32_t kNumberDecimalsMask = 0x07;

// How a real value without a decimal point is read.
enum class NcUnitFormat : uint8_t {
    kPlain = 0,           // the number itself
    kLeastIncrement = 1,  // a length in thousandths of a millimetre (or ten-thousandths of an inch)
    kWholeUnit = 2,       // a length in millimetres (or inches)
};

bool nc_token_is_number(int32_t token);

// A pushed-back value if there is one, else the oldest ring entry, tokenizing characters of
// the convert text while the ring is empty. The end of the text ends the block as a line end
// does: it finishes a number in progress and yields a CR.
int32_t nc_token_get();
// Appends to the ring; dropped when the ring is full.
void nc_token_put(int32_t byte);
// Empties the ring and clears the tokenizer (a step of the full reset).
void nc_token_reset();
// Drops a number header's value bytes, then returns the next token in place of the given one.
int32_t nc_token_skip_number(int32_t token);

// Read the next token as a number. When it is not a number header the read fails and that
// token is lost, unless it is a line end, which stays to end the block. An overflowed number,
// or one outside the range, records kNcErrorRange and is delivered all the same.
bool nc_read_int_word(int32_t* value);
// range_bits 23: -8388608 to 8388607; 27: -134217728 to 134217728; others: no test. The
// scale follows the NC units (nc_units_is_mm).
bool nc_read_real_word(float* value, int range_bits, NcUnitFormat format);

}  // namespace tolvex
