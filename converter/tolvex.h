/* Tolvex: the converter that turns NC code, or native TQL text, into native TQL-1 commands.
 *
 * One converter per process, held in static state: no heap, no threads, no locks. A client
 * passes one line per TOLVEX_ExecConvert call; every command the line produces reaches the
 * callback, synchronously, before the call returns. Neither the callback nor the host's
 * message pump may call back into the library while a convert call runs.
 * The library's parameter defaults are loaded once, when the library is loaded; resets keep
 * every parameter value. The program loads the library with dlopen and binds the calls by name.
 */
#ifndef TOLVEX_H
#define TOLVEX_H

#ifdef __cplusplus
extern "C" {
#endif

#define TOLVEX_API __attribute__((visibility("default")))

/* Receives one NUL-terminated native command. The text lives on the library's stack: copy it
 * if it must outlive the call. */
typedef void (*output_callback)(const char* command);

/* Bits of TOLVEX_GetStatus. */
enum { STATUS_ERROR = 0x01, STATUS_QUEUE_FULL = 0x08 };

/* mode 0 or 2: full reset of the conversion state (parameters stay), then a 100 ms pause;
 * mode 4: resynchronise the tool position from parameters 4005-4007;
 * mode 8 (TOLVEX_RESET_END_OF_INPUT): the input has ended: the blocks that tool-radius
 * compensation holds for its look-ahead are converted, as a program end converts them, and
 * their commands reach the callback before the call returns; the look-ahead stays in force
 * for lines that may follow. Call it after the last line of a file. Other modes: nothing. */
enum { TOLVEX_RESET_END_OF_INPUT = 8 };
TOLVEX_API void TOLVEX_Reset(int mode);

/* Stores the callback (NULL: commands are dropped) and returns it. */
TOLVEX_API output_callback TOLVEX_SetCallback(output_callback callback);

/* Converts one line. Returns 1 while an error is recorded (until TOLVEX_ClearError or a full
 * reset), else 0. A NULL or empty text, or one whose bytes are all blanks, control characters
 * or bytes 0x80-0xFF, is ignored and returns 0. The text stays the caller's; the library does
 * not read it after the call. */
TOLVEX_API int TOLVEX_ExecConvert(const char* text);

/* Parameters by public id. SetParameter returns -1 for an unknown id (nothing changes);
 * GetParameter returns 0 for one. */
TOLVEX_API int TOLVEX_SetParameter(int id, int value);
TOLVEX_API int TOLVEX_GetParameter(int id);

TOLVEX_API unsigned char TOLVEX_GetStatus(void);

/* The first error recorded since the last clear, as a convert_error code. NC code: 20 number
 * out of range, 21 (not raised), 22 word without a number, 23 letter, character or code not
 * accepted. Native text: 17, 18, 19. 17 as well when nothing is recorded. Clears nothing. */
TOLVEX_API int TOLVEX_GetError(void);

/* Drops whatever is left of the current text. */
TOLVEX_API void TOLVEX_ClearBuffer(void);

TOLVEX_API void TOLVEX_ClearError(void);

/* A host that wants one waiting event dispatched after every record defines this function
 * with C linkage and exports it from its executable (link with -rdynamic). The library looks
 * it up by name with dlsym(RTLD_DEFAULT, ...) once, when it is loaded; without it the library
 * dispatches nothing. */
#define TOLVEX_HOST_PUMP_NAME "tolvex_host_pump_message"
void tolvex_host_pump_message(void);

/* Types of the calls for binding with dlsym. */
typedef void (*TolvexHostPumpFn)(void);
typedef void (*TolvexResetFn)(int);
typedef output_callback (*TolvexSetCallbackFn)(output_callback);
typedef int (*TolvexExecConvertFn)(const char*);
typedef int (*TolvexSetParameterFn)(int, int);
typedef int (*TolvexGetParameterFn)(int);
typedef unsigned char (*TolvexGetStatusFn)(void);
typedef int (*TolvexGetErrorFn)(void);
typedef void (*TolvexClearBufferFn)(void);
typedef void (*TolvexClearErrorFn)(void);

#ifdef __cplusplus
}
#endif

#endif
