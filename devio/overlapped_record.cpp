/*
 * Writes the states of a caller's overlapped record and ends calls that finish at once, pairing
 * the record's outcome with the return value of 1 or 0.
 */
#include "devio/overlapped_record.h"

#include <cerrno>

namespace kestrix {

void MarkPending(KestrixOverlapped* record) {
    record->result = 0;
    record->transferred = 0;
    record->error = 0;
    __atomic_store_n(&record->pending, 1, __ATOMIC_RELEASE);
}

void MarkFinished(KestrixOverlapped* record, bool succeeded, uint32_t transferred, int error) {
    record->result = succeeded ? 1 : 0;
    record->transferred = transferred;
    record->error = error;
    __atomic_store_n(&record->pending, 0, __ATOMIC_RELEASE);
}

int32_t ReportFailure(int error, KestrixOverlapped* record) {
    if (record) {
        MarkFinished(record, false, 0, error);
    }
    // Set even without a record, and after the record is finished; ReportSuccess leaves errno
    // alone.
    errno = error;
    return 0;
}

int32_t ReportSuccess(uint32_t transferred, KestrixOverlapped* record) {
    if (record) {
        MarkFinished(record, true, transferred, 0);
    }
    return 1;
}

}  // namespace kestrix
