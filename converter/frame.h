// The library frame: error state, the text of the current convert call, and the road of a
// finished record to the client's callback.
#pragma once

#include <cstdint>
#include <span>

namespace tolvex {

// Internal error codes; the first non-zero code since the last clear is kept, later ones
// only keep the error flag set. 0 changes nothing.
void error_set(int32_t code);
void error_clear();
// How many non-zero codes error_set has taken since the library was loaded (wrapping): two
// readings tell whether an error was recorded between them.
uint32_t errors_recorded();

// Parameter 1008 as read by the last full reset: 0 = native text, other = NC code.
int32_t input_language();

// Makes text the convert text; what was left of the previous one is never read.
void input_text_begin(const char* text);
// Next byte (0-255) of the current convert call's text; after its last byte, 0 without end.
int input_text_getc();
// True once every byte of the current text has been read.
bool input_text_at_end();
// The unread rest of the current text, NUL-terminated, for a reader that takes a run of
// bytes at once; input_text_skip_to then marks everything before `next` as read.
const char* input_text_rest();
void input_text_skip_to(const char* next);

// Decodes a finished record, hands its text (if any) to the callback, then lets the host
// dispatch one waiting event.
void output_emit(std::span<const uint8_t> record);
// True once the current convert call has emitted as many texts as one call may; every later
// record of the call is dropped, and the loops that can run for millions of steps stop.
bool output_spent();
// A call that emits begins: its count of texts starts from 0. Each convert call and the
// end-of-input flush begin so; a benchmark that drives the modules directly does too.
void output_call_begin();

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// The most command texts one convert call may emit, for the fuzz target; a million by default.
void set_max_texts_per_call(int32_t count);
#endif

}  // namespace tolvex
