// The native reader's character source and its number readers. A native command reads its
// characters through tql_getc, which gives kEndOfText once the call's text and the push-back
// are used up, so that every loop over characters or values ends with the text.
#pragma once

#include <cstdint>
#include <span>

namespace tolvex {

inline constexpr int kEndOfText = -1;
// What a number reader returns when a value was out of range (kNativeErrorRange is recorded): the
// command must do nothing, not take the branch of a missing value.
inline constexpr int kRangeError = -1;

// The last pushed-back character, else the next byte of the convert text, else kEndOfText.
int tql_getc();
// Pushes c back; kEndOfText is never pushed.
void tql_ungetc(int c);

// Read up to values.size() numbers; the result is the count read (0 when the list ends at
// once), or kRangeError. Values are separated by "," or by blanks and control characters,
// and a list ends at the first character that cannot start a number, which stays unread.
int tql_read_reals(std::span<float> values);
int tql_read_ints(std::span<int32_t> values);
// The reader of the commands that take one whole number; the same as tql_read_ints.
int tql_read_int1(std::span<int32_t> values);

// Reads real values one at a time until one yields none; returns 0.
int tql_skip_params();

}  // namespace tolvex
