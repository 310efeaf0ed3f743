/* Kestrix: the device library that reaches the KT-316 behind a printer name.
 *
 * The library owns the one device of the process; every call works on it. Calls return
 * non-zero for success and 0 for failure. Buffers always belong to the caller. The program
 * loads the library with dlopen and binds the calls by name; it never links against it.
 */
#ifndef KESTRIX_H
#define KESTRIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KESTRIX_API __attribute__((visibility("default")))

/* The two vendor controls of the USB printer class, accepted by DevIoCtl. */
#define KESTRIX_IOCTL_VENDOR_SET_COMMAND 0x220038u
#define KESTRIX_IOCTL_VENDOR_GET_COMMAND 0x22003Cu

/* Access and open flags a caller may pass to Open. Linux devices ignore all of them but
 * KESTRIX_FLAG_OVERLAPPED, which allows Write to finish later. */
#define KESTRIX_GENERIC_READ 0x80000000u
#define KESTRIX_GENERIC_WRITE 0x40000000u
#define KESTRIX_OPEN_EXISTING 3u
#define KESTRIX_FILE_ATTRIBUTE_NORMAL 0x80u
#define KESTRIX_FLAG_OVERLAPPED 0x40000000u

/* Record of a transfer that may finish after its call returned.
 * The caller zeroes it before the call and keeps it alive until pending reads 0.
 * pending is written by the library's event thread: read it with
 * __atomic_load_n(&o->pending, __ATOMIC_ACQUIRE). Once pending is 0, result is 1 for a
 * completed transfer or 0 for a failed one, transferred holds the bytes moved and error an
 * errno value for a failure. */
typedef struct KestrixOverlapped {
    int32_t pending;
    int32_t result;
    uint32_t transferred;
    int32_t error;
    void* internal; /* the library's; never touched by the caller */
} KestrixOverlapped;

/* Finds the USB device behind printer_name and opens it. The remaining arguments are the
 * access, share mode, security attributes, creation disposition, flags and template of the
 * original call; only KESTRIX_FLAG_OVERLAPPED in flags_and_attributes has an effect.
 * On failure the device that was open stays open; on success it is closed first. */
KESTRIX_API int32_t Open(const char* printer_name, uint32_t desired_access, uint32_t share_mode,
                         void* security_attributes, uint32_t creation_disposition,
                         uint32_t flags_and_attributes, void* template_file);

/* Bulk read and write on the device. With an overlapped record a call that cannot finish at
 * once returns 0 with errno EINPROGRESS and overlapped->pending set to 1 (the event thread may
 * clear it again before the caller looks): the transfer goes on (not a failure); the data
 * is copied, so the buffer may be reused at once. Without one the call waits for the end, at
 * most 5 seconds for a Write (then it fails with ETIMEDOUT). */
KESTRIX_API int32_t Read(void* buffer, uint32_t length, uint32_t* bytes_read,
                         KestrixOverlapped* overlapped);
KESTRIX_API int32_t Write(const void* buffer, uint32_t length, uint32_t* bytes_written,
                          KestrixOverlapped* overlapped);

/* Pass-through of the two vendor controls; every other control code fails. */
KESTRIX_API int32_t DevIoCtl(uint32_t control_code, const void* in_buffer, uint32_t in_length,
                             void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                             KestrixOverlapped* overlapped);

/* Vendor requests: slot n is request 0xF0 + n with the 16-bit value; slots above 7 fail
 * without any transfer. WriteSlot does not write *bytes_written. A request carries at most 4096
 * data bytes (libusb's limit for a control transfer on Linux, below the 16 bits of its length
 * field); a longer one fails with EINVAL before anything reaches the device. */
KESTRIX_API int32_t ReadSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                             KestrixOverlapped* overlapped, uint32_t slot, uint16_t value);
KESTRIX_API int32_t WriteSlot(const void* data, uint32_t length, uint32_t* bytes_written,
                              KestrixOverlapped* overlapped, uint32_t slot, uint16_t value);
KESTRIX_API int32_t StatusSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                               KestrixOverlapped* overlapped, uint32_t slot);
KESTRIX_API int32_t VersionSlot(void* out_buffer, uint32_t out_length, uint32_t* bytes_returned,
                                KestrixOverlapped* overlapped);

/* Closes the device; without an open device it returns 1. A pending write is cancelled and
 * waited for before the device goes, at most a second; a write that has not ended by then is
 * finished with ECANCELED all the same. Every overlapped record is finished when Close returns. */
KESTRIX_API int32_t Close(void);

/* Types of the calls for binding with dlsym. */
typedef int32_t (*KestrixOpenFn)(const char*, uint32_t, uint32_t, void*, uint32_t, uint32_t, void*);
typedef int32_t (*KestrixReadFn)(void*, uint32_t, uint32_t*, KestrixOverlapped*);
typedef int32_t (*KestrixWriteFn)(const void*, uint32_t, uint32_t*, KestrixOverlapped*);
typedef int32_t (*KestrixDevIoCtlFn)(uint32_t, const void*, uint32_t, void*, uint32_t, uint32_t*,
                                     KestrixOverlapped*);
typedef int32_t (*KestrixReadSlotFn)(void*, uint32_t, uint32_t*, KestrixOverlapped*, uint32_t,
                                     uint16_t);
typedef int32_t (*KestrixWriteSlotFn)(const void*, uint32_t, uint32_t*, KestrixOverlapped*,
                                      uint32_t, uint16_t);
typedef int32_t (*KestrixStatusSlotFn)(void*, uint32_t, uint32_t*, KestrixOverlapped*, uint32_t);
typedef int32_t (*KestrixVersionSlotFn)(void*, uint32_t, uint32_t*, KestrixOverlapped*);
typedef int32_t (*KestrixCloseFn)(void);

#ifdef __cplusplus
}
#endif

#endif
