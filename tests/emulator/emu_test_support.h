// Test fixture for the emulator: binds the nine exports from the library file by name, as the
// program binds the device library, and drives slot exchanges through them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kestrix.h"
#include "kt316emu.h"

namespace kt316emu_test {

using Bytes = std::vector<uint8_t>;

struct DeviceCalls {
    void* handle = nullptr;
    KestrixOpenFn open = nullptr;
    KestrixReadFn read = nullptr;
    KestrixWriteFn write = nullptr;
    KestrixDevIoCtlFn devIoCtl = nullptr;
    KestrixReadSlotFn readSlot = nullptr;
    KestrixWriteSlotFn writeSlot = nullptr;
    KestrixStatusSlotFn statusSlot = nullptr;
    KestrixVersionSlotFn versionSlot = nullptr;
    KestrixCloseFn close = nullptr;
};

// Loaded once from KT316EMU_LIBRARY_PATH; every pointer is checked by the fixture.
const DeviceCalls& Calls();

// Payload words, little-endian.
Bytes Words(std::initializer_list<int32_t> words);
int32_t Le32(const Bytes& b, size_t offset);
uint16_t Le16(const Bytes& b, size_t offset);
inline bool Pending(const KestrixOverlapped& o) {
    return __atomic_load_n(&o.pending, __ATOMIC_ACQUIRE) != 0;
}

class EmulatorTest : public ::testing::Test {
protected:
    static constexpr const char* kPrinter = "KT-316 (USB001)";
    static constexpr int32_t kMachineId = 3;

    void SetUp() override;
    void TearDown() override;

    // Opens kPrinter as the program does: read/write, overlapped.
    int32_t OpenPrinter(const char* name = kPrinter);
    int32_t WriteBlock(const Bytes& block);
    Bytes ReadSlot0(uint16_t value, uint32_t length, int32_t* result = nullptr);
    // A whole exchange: data block with the payload, command block, header reads until ready
    // (at most 100), then reply data when replySize is not 0.
    Bytes Exchange(uint8_t code, const Bytes& payload, uint32_t replySize);
    Bytes Status(uint8_t modeCode = 0);
    std::vector<int32_t> ViolationKinds() const;

    const DeviceCalls& dev = Calls();
};

}  // namespace kt316emu_test
