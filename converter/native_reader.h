// The native-language reader: one native command per convert call, in command mode 1 (one
// letter), command mode 2 (the two-letter plotter set) or, until the first command decides,
// detection pending. "!" device commands work in both modes.
#pragma once

#include <cstdint>

namespace tolvex {

inline constexpr int32_t kTqlModeOneLetter = 0;
inline constexpr int32_t kTqlModeTwoLetter = 1;
inline constexpr int32_t kTqlModeDetect = 2;

// Native pen state and coordinate mode, which the pen commands change and the Z commands
// hand to the pen layer.
inline constexpr uint8_t kNativePenUp = 0x00;
inline constexpr uint8_t kNativePenDown = 0xFF;
inline constexpr uint8_t kNativePen3d = 0x80;
inline constexpr uint8_t kNativeAbsolute = 0x00;
inline constexpr uint8_t kNativeRelative = 0xFF;

// The full reset's step: level 2, the mode from parameter 2000, the two-letter source set.
void tql_reset();
// The active reader in native mode: reads and executes one command of the call's text.
void tql_read_command();

int32_t tql_mode();
// 1 when both characters are letters and their pair, upper-cased, has a command of its own.
int tql_pair_known(int c1, int c2);

// Reads the two letters after "!" and runs that command.
int tql_dispatch_bang();
// Reads one two-letter command and runs it (command mode 2, or after "^" in mode 1).
int tql_dispatch_pair();

// True while a two-letter command's handler runs (or since the last one, until a one-letter
// command runs): the label and plotter handlers choose their mode-2 behaviour by it.
bool tql_two_letter_source();

void native_pen_state_set(uint8_t pen);
uint8_t native_pen_state();
void native_coordinate_mode_set(uint8_t mode);
uint8_t native_coordinate_mode();
// Hands the native pen state and coordinate mode to the pen layer.
void native_pen_to_layer();

// The handler of a pair without a row of its own, and the one of the rows that accept a
// command and do nothing; both return 0 and only detection tells them apart.
int tql_ignore();
int tql_accept();

}  // namespace tolvex
