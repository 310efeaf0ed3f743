#ifndef TESTS_MACHINE_DEVIOSTUB_H
#define TESTS_MACHINE_DEVIOSTUB_H

#include <cstdint>

#include "devio/kestrix.h"

// What the stand-in device library was called with and how it answers. The tests reach it
// through the library's DevIoStubState export.
struct DevIoStubState {
    enum WriteMode { kWriteOk, kWriteFail, kWritePending, kWriteEndedAtOnce };

    // Answers.
    int32_t openResult = 1;
    int32_t closeResult = 1;
    WriteMode writeMode = kWriteOk;
    int32_t readSlotResult = 1;
    // The count ReadSlot reports: the length asked for unless set; a read at value 4 reports
    // replyReadCount instead when that is set.
    static constexpr uint32_t kLengthAsked = UINT32_MAX;
    uint32_t readSlotCount = kLengthAsked;
    uint32_t replyReadCount = kLengthAsked;
    uint8_t readSlotFill = 0;  // the byte ReadSlot fills the buffer with
    // When slotReplyLength is not 0, a read at value 4 (a reply block) returns these bytes
    // instead, zeros beyond them.
    uint8_t slotReply[256] = {};
    uint32_t slotReplyLength = 0;
    int32_t writeSlotResult = 1;

    // Calls.
    int openCalls = 0;
    int closeCalls = 0;
    int writeCalls = 0;
    int readSlotCalls = 0;
    int writeSlotCalls = 0;
    int otherCalls = 0;  // Read, DevIoCtl, StatusSlot, VersionSlot

    // Arguments of the last call of each kind.
    char openName[256] = {};
    uint32_t openAccess = 0;
    uint32_t openShare = 0;
    void* openSecurity = nullptr;
    uint32_t openDisposition = 0;
    uint32_t openFlags = 0;
    void* openTemplate = nullptr;

    uint8_t writeData[64] = {};
    uint32_t writeLength = 0;
    KestrixOverlapped* writeOverlapped = nullptr;

    uint32_t readSlotLength = 0;
    uint32_t readSlotSlot = 0;
    uint16_t readSlotValue = 0;
    bool readSlotHadCount = false;
    KestrixOverlapped* readSlotOverlapped = nullptr;

    uint8_t writeSlotData[64] = {};
    uint32_t writeSlotLength = 0;
    uint32_t writeSlotSlot = 0;
    uint16_t writeSlotValue = 0;
    bool writeSlotHadCount = false;
    KestrixOverlapped* writeSlotOverlapped = nullptr;
};

using DevIoStubStateFn = DevIoStubState* (*)();

#endif
