// A test with one or more KT-316s on the mocked usbfs, each answered by its own emulator
// machine, and Kestrix loaded from its built file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrix_library.h"
#include "kt316emu.h"
#include "mock_kt316.h"
#include "platform/printers/system_printer_list.h"

namespace usbfs {

using Bytes = std::vector<uint8_t>;

// The name the printer list gives a KT-316 that has no print queue.
constexpr const char* kQueuelessName = "Trelmar KT-316";

// The slot-protocol requests the tests send, and the size of the status reply.
constexpr uint8_t kStatusRequest = 1;
constexpr uint8_t kStopMovement = 16;
constexpr uint32_t kStatusReplySize = 144;

class UsbfsTest : public ::testing::Test {
protected:
    static constexpr const char* kMachine = "KT316-A";

    void SetUp() override;
    void TearDown() override;

    // Adds a mocked device behind a new emulator machine of that name.
    MockKt316& AddDevice(const std::string& machine, DeviceText text, int deviceAddress);

    // One slot-protocol exchange through the exports: data block, command block, header until
    // ready, reply data when replySize is not 0. Nothing when a call failed.
    std::optional<Bytes> Exchange(uint8_t code, const Bytes& payload, uint32_t replySize);

    // The program's printer scan; a failed scan fails the test.
    std::vector<platform::PrinterInfo> Scan();

    MockTestbed& testbed_ = MockTestbed::Shared();
    std::unique_ptr<MockKt316> device_;
    std::vector<std::unique_ptr<MockKt316>> others_;
};

// The codes of the requests the emulator machine of that name executed, in order.
std::vector<uint8_t> ExecutedCodes(const std::string& machine);

// The text the emulator machine of that name took from its stream.
std::string StreamText(const char* machine);

}  // namespace usbfs
