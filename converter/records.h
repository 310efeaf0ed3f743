// Output records: every command the converter produces is built here as one record (a kind
// byte and big-endian fields) and sent; the decoder turns a record into its native TQL-1 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tolvex {

// Size of the decoded text buffer, terminating NUL included.
inline constexpr size_t kOutputTextSize = 1024;

// Motion record of the axes that differ from their last sent value or are forced, in the
// order X, Y, Z, A; a record without any axis is sent too. All four become the last sent.
void record_motion(int32_t x, int32_t y, int32_t z, int32_t a);
// Speed in thousandths of a millimetre per minute; number 0-3 (kinds 0x80-0x83).
void record_value(int32_t number, int32_t speed);
// Spindle speed in rpm; 0 or less switches the spindle off.
void record_spindle(int32_t rpm);
// Dwell time (low 16 bits); 65535 is a pause.
void record_dwell(int32_t value);
// H number, -1 for cancel (low byte).
void record_length_number(int32_t n);
// Tool change to tool n (low byte).
void record_pen(int32_t n);
void record_reference_move(int32_t b1, int32_t b2, int32_t b3, int32_t x, int32_t y, int32_t z,
                           int32_t a);
// A 'G' or 'M' code; codes 54-59 select a work coordinate system.
void record_workoffset(char letter, int32_t code);
void record_length_value(char letter, int32_t value);

// Puts the axis (0 X, 1 Y, 2 Z, 4 A; other numbers force nothing) into the next motion record.
void record_force_axis(int32_t axis);
// For each bit of mask (bit 0 X ... bit 3 A) the last sent value := the given value.
void record_set_last_sent(uint32_t mask, int32_t x, int32_t y, int32_t z, int32_t a);
void record_set_mode_byte(uint8_t mode);
uint8_t record_get_mode_byte();
// The full reset's step: the last sent values := the machine position given, mode byte 0,
// no forced axis.
void record_reset(int32_t x, int32_t y, int32_t z, int32_t a);

// Decodes one record into text (numbers in the C form, whatever the process locale) and
// returns its length, at most kOutputTextSize - 1; 0 for a record that yields no text,
// including one too short for its fields.
size_t output_decode(std::span<const uint8_t> record, std::span<char, kOutputTextSize> text);

}  // namespace tolvex
