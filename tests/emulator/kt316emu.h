/* Control interface of the KT-316 emulator, libkt316emu.so.
 *
 * The library exports the nine calls of devio/kestrix.h and emulates a KT-316 behind each
 * printer name configured here. Tests configure machines, inject faults and read back what the
 * program did: every call of the nine exports (the transcript), every request the machines
 * executed, the streamed command text and every protocol violation.
 *
 * All calls are safe from any thread. Calls that name a printer return 1 on success and 0 when
 * no printer of that name is configured or an argument is out of range. Pointers inside the
 * records returned here stay valid until kt316emu_clear_records or kt316emu_reset.
 *
 * The emulated machine works in machine counts. Each status request is one tick of machine
 * time: a move advances by one of its steps, the streamed command text drains by the set
 * amount, a data skip after a cancel counts down.
 */
#ifndef KT316EMU_H
#define KT316EMU_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KT316EMU_API __attribute__((visibility("default")))

/* Mode a machine starts in. In update mode only the boot loader answers: the reply header
 * read returns the boot status block and bulk writes are taken at once (firmware). */
#define KT316EMU_MODE_NORMAL 0
#define KT316EMU_MODE_UPDATE 1

/* Boot status block of a machine in update mode: FF FF 01 00 then this text, NUL-padded. */
#define KT316EMU_BOOT_TEXT "KT316 BOOT"
/* Five-character versions the machine reports for request 33 (word 0 and word 1). */
#define KT316EMU_BOOT_VERSION "1.000"
#define KT316EMU_MAIN_VERSION "2.100"

/* Defaults of a newly added machine (see kt316emu_set_timing and kt316emu_set_stream). */
#define KT316EMU_DEFAULT_MOTION_STEPS 3u
#define KT316EMU_DEFAULT_SKIP_STEPS 2u
#define KT316EMU_DEFAULT_STREAM_CAPACITY 4096u
#define KT316EMU_DEFAULT_STREAM_DRAIN 1024u
/* Port words 0, 1 and 4 of a new machine: spindle cover closed, main cover closed, no ATC and
 * no rotary unit, tool sensor fine. All other port words are 0. */
#define KT316EMU_DEFAULT_PORT0 0x0080u
#define KT316EMU_DEFAULT_PORT1 0x0280u
#define KT316EMU_DEFAULT_PORT4 0x0100u

/* Faults. Each stays until kt316emu_clear_faults. */
/* arg N >= 1: the Nth call of the nine exports from now on finds the machine unplugged; that
 * call and every later one on its open device fail, a pending write fails, Open of it fails.
 * kt316emu_clear_faults plugs it in again; the device must then be opened again. */
#define KT316EMU_FAULT_UNPLUG_AT_CALL 1
/* The reply header never reports ready (byte 0 stays non-zero). */
#define KT316EMU_FAULT_NEVER_READY 2
/* Every bulk Write fails at once (result 0, error EIO). */
#define KT316EMU_FAULT_WRITE_FAILURE 3
/* Every bulk Write goes pending and stays pending; nothing of it is taken. */
#define KT316EMU_FAULT_WRITE_PENDING_FOREVER 4

/* The reply data of request arg (a request code) cannot be read: the device stalls the read,
 * and the reply stays uncollected. */
#define KT316EMU_FAULT_REPLY_FAILS 5
/* Unplug faults placed by what the machine sees, not by a count of all calls, which the
 * program's timers can change; each unplugs as KT316EMU_FAULT_UNPLUG_AT_CALL does, at the call
 * named. */
/* arg N >= 1: the Nth bulk Write from now on. */
#define KT316EMU_FAULT_UNPLUG_AT_WRITE 6
/* The first call made while a bulk write waits for room, after the Write that left it waiting.
 * A write the machine takes at once leaves nothing waiting. */
#define KT316EMU_FAULT_UNPLUG_WHILE_WRITE_WAITS 7

/* What the machine does for its operations. Moves of the tool changer, of the measurements and
 * of the magazine cover take the motion steps at the position where the tool stands. */
/* The VIEW position (request 12): X 0, this Y, Z 0, A unchanged; machine counts. */
#define KT316EMU_VIEW_Y 300000
/* Where the tool sensor meets the tool (request 17): Z in machine counts; the Z origin of the
 * coordinate system asked for becomes this position. */
#define KT316EMU_SENSOR_Z (-40000)
/* The rotary unit's offsets the rotation-centre detection finds at its last step (128), in
 * 0.001 mm; the status reply reports them. */
#define KT316EMU_ROTATION_CENTER_X 1250
#define KT316EMU_ROTATION_CENTER_Y (-730)
#define KT316EMU_ROTATION_CENTER_Z 410
/* The tool length the machine measures in stocker n (1 to 4), in 0.001 mm (request 21). */
#define KT316EMU_MEASURED_TOOL_LENGTH(n) (30000 + 1000 * (n))

/* Protocol violations the machines record. */
#define KT316EMU_VIOLATION_COMMAND_WITHOUT_DATA 1 /* command block not preceded by a data block */
#define KT316EMU_VIOLATION_WRONG_LENGTH 2         /* block, payload or read of the wrong length */
#define KT316EMU_VIOLATION_REPLY_UNCOLLECTED 3    /* new request while a reply is uncollected */
#define KT316EMU_VIOLATION_PAUSE_IN_STREAM 4      /* "!PS" in the streamed command text */
#define KT316EMU_VIOLATION_UNKNOWN_CODE 5         /* request code outside the request table */
#define KT316EMU_VIOLATION_MALFORMED_BLOCK 6      /* bytes 1 to 3 of a block are not 0 */
#define KT316EMU_VIOLATION_WRONG_ADDRESS 7        /* slot other than 0, value other than 0 or 4 */
#define KT316EMU_VIOLATION_UNEXPECTED_READ 8      /* reply data read while no reply is ready */
#define KT316EMU_VIOLATION_UPDATE_MODE_REQUEST 9  /* slot request sent to the boot loader */
#define KT316EMU_VIOLATION_WRITE_WHILE_PENDING 10 /* bulk Write while another one is pending */

/* The nine exports, numbered in their ordinal order. */
#define KT316EMU_CALL_OPEN 1
#define KT316EMU_CALL_READ 2
#define KT316EMU_CALL_WRITE 3
#define KT316EMU_CALL_DEVIOCTL 4
#define KT316EMU_CALL_READSLOT 5
#define KT316EMU_CALL_WRITESLOT 6
#define KT316EMU_CALL_STATUSSLOT 7
#define KT316EMU_CALL_VERSIONSLOT 8
#define KT316EMU_CALL_CLOSE 9

/* One call of the nine exports. */
typedef struct Kt316EmuCall {
    int32_t call;        /* KT316EMU_CALL_* */
    int32_t result;      /* what the export returned */
    uint8_t request;     /* vendor request byte sent (0xF0 + slot ...), 0 when none was sent */
    uint16_t value;      /* vendor request value */
    uint32_t length;     /* length the caller passed (for DevIoCtl without the 3-byte header) */
    const uint8_t* data; /* bytes written (vendor set, Write) or returned (vendor get) */
    uint32_t size;
    const char* printer; /* Open: the name asked for; else the printer open at the call, or "" */
} Kt316EmuCall;

typedef struct Kt316EmuViolation {
    int32_t kind;    /* KT316EMU_VIOLATION_* */
    uint8_t code;    /* request code concerned, 0 when none */
    uint32_t length; /* length of the block or read concerned */
    size_t call;     /* index of the call in the transcript */
    const char* printer;
} Kt316EmuViolation;

/* One request a machine executed (its command block arrived). */
typedef struct Kt316EmuRequest {
    uint8_t code;
    const uint8_t* payload; /* payload of its data block (after the four leading bytes) */
    uint32_t size;
    const char* printer;
} Kt316EmuRequest;

/* Closes the device (a pending write is cancelled), forgets every machine, all records and the
 * time source. */
KT316EMU_API void kt316emu_reset(void);
/* Empties the transcript, the request list, the violations and every stream text. */
KT316EMU_API void kt316emu_clear_records(void);
/* With on 0 the nine calls are no longer added to the transcript and each stream text keeps only
 * its last two bytes (benchmarks of long jobs, whose records would cost more than the job); 1
 * again after kt316emu_reset. */
KT316EMU_API void kt316emu_set_transcript(int32_t on);

/* Adds a machine behind printer_name: ready (state 6), at machine position 0, overrides 100,
 * parameter image zero but for the machine ID (USR3PROF byte 144 = machine_id + 64), error log
 * zero. machine_id from -192 to 63. Fails for a name already configured. */
KT316EMU_API int32_t kt316emu_add_printer(const char* printer_name, int32_t machine_id,
                                          int32_t mode);

/* Status the machine reports. */
KT316EMU_API int32_t kt316emu_set_state(const char* printer_name, uint32_t state); /* 1..10 */
/* Condition bits 6 to 10 and busy bit 11 of the status flags; other bits are ignored. Bit 6 is
 * reported in addition while streamed text waits in the machine. */
KT316EMU_API int32_t kt316emu_set_condition_bits(const char* printer_name, uint32_t bits);
/* X, Y, Z, A in machine counts; a running move ends there. */
KT316EMU_API int32_t kt316emu_set_position(const char* printer_name, const int32_t counts[4]);
KT316EMU_API int32_t kt316emu_get_position(const char* printer_name, int32_t counts[4]);
KT316EMU_API int32_t kt316emu_set_port_word(const char* printer_name, uint32_t index,
                                            uint16_t value); /* index 0..8 */
/* Firmware error word (0 clears; non-zero puts the machine in state 9 until request 2), the six
 * words of the error detail (request 32; NULL for zeros) and the stocker number of the status
 * reply. */
KT316EMU_API int32_t kt316emu_set_firm_error(const char* printer_name, int32_t word,
                                             const int32_t detail[6], int16_t stocker);
/* The command set the machine runs: bit 31 of the USR3PROF flags word (1 NC code, 0 native). */
KT316EMU_API int32_t kt316emu_set_command_set(const char* printer_name, int32_t nc);
/* The rotary unit's X, Y and Z offsets in 0.001 mm, reported at status reply offset 94. */
KT316EMU_API int32_t kt316emu_set_unit_offsets(const char* printer_name, const int32_t offsets[3]);
/* Panel events (0x200, 0x400, 0x10000) reported by the next status reply, then cleared. */
KT316EMU_API int32_t kt316emu_add_panel_events(const char* printer_name, uint32_t events);

/* busy_reads: reply header reads that report busy after each request (0 = ready at once);
 * motion_steps >= 1: status requests a move takes; skip_steps: status requests that report
 * state 8 after a cancel. */
KT316EMU_API int32_t kt316emu_set_timing(const char* printer_name, uint32_t busy_reads,
                                         uint32_t motion_steps, uint32_t skip_steps);

/* Work time: the machine works on a request of the code for milliseconds, by the time source,
 * before its reply header reports ready (after the busy reads of kt316emu_set_timing); 0 takes
 * it back. The time source is a function of the test returning milliseconds of a steady
 * clock (its virtual time, say); without one no work time applies. */
KT316EMU_API int32_t kt316emu_set_work_time(const char* printer_name, uint8_t code,
                                            uint32_t milliseconds);
typedef int64_t (*Kt316EmuTimeSource)(void);
KT316EMU_API void kt316emu_set_time_source(Kt316EmuTimeSource now_ms);

/* Streamed command text: the machine holds at most capacity (>= 1) bytes and works off drain
 * bytes per status request (none while paused); a Write that does not fit stays pending until
 * the rest of it has moved in. */
KT316EMU_API int32_t kt316emu_set_stream(const char* printer_name, uint32_t capacity,
                                         uint32_t drain);
/* Works off up to bytes of the held text now, paused or not. */
KT316EMU_API int32_t kt316emu_drain_stream(const char* printer_name, uint32_t bytes);
/* Bytes held and not yet worked off (0 for an unknown printer). */
KT316EMU_API uint32_t kt316emu_stream_held(const char* printer_name);
/* Every byte the machine took from bulk writes, in order; copies at most capacity bytes and
 * returns the whole length. */
KT316EMU_API size_t kt316emu_stream_text(const char* printer_name, char* buffer, size_t capacity);

/* The 588-byte parameter image (five blocks, big-endian fields) and the 164-byte error log. */
KT316EMU_API int32_t kt316emu_set_param_image(const char* printer_name, const uint8_t image[588]);
KT316EMU_API int32_t kt316emu_get_param_image(const char* printer_name, uint8_t image[588]);
KT316EMU_API int32_t kt316emu_set_error_log(const char* printer_name, const uint8_t log[164]);
KT316EMU_API int32_t kt316emu_get_error_log(const char* printer_name, uint8_t log[164]);

KT316EMU_API int32_t kt316emu_set_fault(const char* printer_name, int32_t fault, uint32_t arg);
KT316EMU_API int32_t kt316emu_clear_faults(const char* printer_name);

KT316EMU_API size_t kt316emu_call_count(void);
KT316EMU_API int32_t kt316emu_call(size_t index, Kt316EmuCall* out);
KT316EMU_API size_t kt316emu_request_count(void);
KT316EMU_API int32_t kt316emu_request(size_t index, Kt316EmuRequest* out);
KT316EMU_API size_t kt316emu_violation_count(void);
KT316EMU_API int32_t kt316emu_violation(size_t index, Kt316EmuViolation* out);

#ifdef __cplusplus
}
#endif

#endif
