#pragma once

#include <cstdint>

#include "devio/kestrix.h"

namespace kestrix {

// The caller polls pending with an acquire load: every other field is written before pending
// is released.
void MarkPending(KestrixOverlapped* record);
void MarkFinished(KestrixOverlapped* record, bool succeeded, uint32_t transferred, int error);

// Ends a call with error: errno and the record (when there is one) carry it; returns 0.
int32_t ReportFailure(int error, KestrixOverlapped* record);
// Ends a call that finished at once; returns 1.
int32_t ReportSuccess(uint32_t transferred, KestrixOverlapped* record);

}  // namespace kestrix
