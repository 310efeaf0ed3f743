// Laying a label out: its text read up to the terminator (or the end of the convert text),
// each character handed to the drawing, and the pen left up at the next character cell.
#pragma once

#include <cstdint>

namespace tolvex {

inline constexpr int kLabelBufferSize = 151;

void label_run();
void label_end();
void label_buffer_put(uint16_t code);
void label_buffer_reset();
// The codes of the current label as kept (tests and the line measuring read them).
const uint16_t* label_buffer();

}  // namespace tolvex
