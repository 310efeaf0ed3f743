// The character input of both readers: the convert text behind a small push-back stack. The
// NC token reader shares the stack, so a pushed-back value goes to whichever reads next.
#pragma once

#include <cstdint>

namespace tolvex {

// The last pushed-back value, else the next byte (0-255) of the convert text; 0 after its end.
int32_t input_getc();
// Pushes the low byte of value; a push onto a full stack is dropped.
void input_ungetc(int32_t value);
// Pops the push-back stack, or -1 when it is empty.
int32_t input_pop_pushed();
// Empties the stack (a step of the full reset).
void input_pushback_reset();

}  // namespace tolvex
