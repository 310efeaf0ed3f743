#ifndef TESTS_MACHINE_FAKETOLVEX_H
#define TESTS_MACHINE_FAKETOLVEX_H

#include <stddef.h>

// Control calls of the stand-in converter library (besides the nine TOLVEX_* calls).
#define FAKE_TOLVEX_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Forgets the script, the recorded calls and parameters and any error; keeps the callback.
typedef void (*FakeTolvexClearFn)(void);
// What a convert call of line (its CR or LF left off) emits: the commands, separated by '|';
// error: the convert_error code it records (0 none); held: non-zero when the commands wait,
// as under the look-ahead of compensation, for the end of the input (TOLVEX_Reset with
// TOLVEX_RESET_END_OF_INPUT).
typedef void (*FakeTolvexOnLineFn)(const char* line, const char* commands, int error, int held);
// What a full reset emits.
typedef void (*FakeTolvexOnResetFn)(const char* commands);
// The calls made so far, as "Reset(2)", "SetParameter(4005,12)", "ExecConvert(G00X1)" ...
typedef size_t (*FakeTolvexCallCountFn)(void);
typedef const char* (*FakeTolvexCallFn)(size_t index);
// 1 when the library found the host's message pump when it was loaded.
typedef int (*FakeTolvexPumpFoundFn)(void);

#ifdef __cplusplus
}
#endif

#endif
