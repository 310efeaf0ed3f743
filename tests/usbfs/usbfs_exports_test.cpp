// Kestrix's nine exports with the real libusb transport, on a KT-316 that exists only on the
// mocked usbfs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "usbfs_fixture.h"

namespace usbfs {
namespace {

// The direction is the top bit, 0x80; the vendor type 0x40 and the interface recipient 0x01 are
// common to both constants. So 0x80 + 0x40 + 0x01 gives 0xC1, and 0x41 is the same without the
// direction bit.
constexpr uint8_t kVendorIn = 0xC1;   // vendor, interface recipient, device to host
constexpr uint8_t kVendorOut = 0x41;  // vendor, interface recipient, host to device

TEST_F(UsbfsTest, OpenClaimsThePrinterInterfaceAndCloseHandsItBackToTheKernelDriver) {
    // The mock starts with the kernel driver attached. Checking it first gives meaning to the
    // later checks that Open detaches it and Close brings it back.
    ASSERT_TRUE(device_->KernelDriverAttached());
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1) << std::strerror(errno);
    EXPECT_EQ(device_->Claimed(), std::vector<int>{kPrinterInterface});
    EXPECT_FALSE(device_->KernelDriverAttached());
    EXPECT_EQ(Kestrix().close(), 1);
    EXPECT_EQ(device_->Released(), std::vector<int>{kPrinterInterface});
    EXPECT_TRUE(device_->KernelDriverAttached());
    // Close with nothing open is no error: it returns 1 again.
    EXPECT_EQ(Kestrix().close(), 1);
}

// The printer list names a queueless KT-316 "MAKE MODEL", its port the device's usb:// URI with
// its serial number; without a serial number the URI names the device by make and model.
TEST_F(UsbfsTest, OpenFindsTheMachineByItsSerialNumber) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1) << std::strerror(errno);
    // A successful Open alone does not tell which machine answered. The exchange must show up in
    // the emulator's record for kMachine.
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
    EXPECT_EQ(ExecutedCodes(kMachine), std::vector<uint8_t>{kStopMovement});
}

TEST_F(UsbfsTest, OpenFindsAMachineWithoutSerialNumberByMakeAndModel) {
    // The old device must go first. With the assignment alone, make_unique would build the new
    // mock while the old one still stood at the same default bus number and address.
    device_.reset();
    device_ = std::make_unique<MockKt316>(testbed_, kMachine, DeviceText{.serial = ""});
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1) << std::strerror(errno);
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
    EXPECT_EQ(ExecutedCodes(kMachine), std::vector<uint8_t>{kStopMovement});
}

struct ScanCase {
    const char* name;
    std::string deviceId;  // empty: the device stalls GET_DEVICE_ID
    // The exact name to open. For the case without an id it is manufacturer and product joined by
    // a space.
    const char* listedAs;
};

// Without a print queue the machine is listed under the make and model of its IEEE 1284 id;
// only a device that gives no id is named from its string descriptors.
TEST_F(UsbfsTest, TheScanListsAQueuelessMachineByItsDeviceId) {
    const std::vector<ScanCase> cases = {
        {"device id", "MFG:Trelmar;MDL:KT-316;CLS:PRINTER;", kQueuelessName},
        {"no device id", "", "Trelmar Corporation KT-316 Desktop Mill"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before left its device open, so it is closed before the mock under it is
        // destroyed. In the first round nothing is open and this does nothing.
        Kestrix().close();
        device_.reset();
        device_ = std::make_unique<MockKt316>(
            testbed_, kMachine,
            DeviceText{"Trelmar Corporation", "KT-316 Desktop Mill", "KT316-0001", c.deviceId});
        EXPECT_EQ(OpenAsTheProgramDoes(c.listedAs), 1) << std::strerror(errno);
    }
}

// One call of an export and the control transfer the device must see for it.
struct VendorCase {
    const char* name;
    // Makes the call and returns the export's result. The write case has no use for the count and
    // ignores it.
    std::function<int32_t(uint32_t* count)> call;
    uint8_t requestType;
    uint8_t request;
    uint16_t value;
    uint16_t length;
    // The bytes of the OUT stage, empty for the requests that read.
    Bytes data;
};

// The vendor requests reach the printer interface as vendor control transfers: request and
// value from the request header, index the interface number.
TEST_F(UsbfsTest, VendorRequestsReachThePrinterInterfaceWithRequestValueAndIndex) {
    // The buffers are static so that the lambdas can use them without a capture.
    static uint8_t reply[256];
    static const uint8_t block[8] = {0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44};
    static const uint8_t header[3] = {0xF0, 0x00, 0x00};
    const std::vector<VendorCase> cases = {
        {"WriteSlot slot 0 value 0",
         [](uint32_t*) { return Kestrix().writeSlot(block, 8, nullptr, nullptr, 0, 0); },
         kVendorOut, 0xF0, 0x0000, 8, Bytes(block, block + 8)},
        {"ReadSlot slot 0 value 0",
         [](uint32_t* n) { return Kestrix().readSlot(reply, 4, n, nullptr, 0, 0); },
         kVendorIn,
         0xF0,
         0x0000,
         4,
         {}},
        {"ReadSlot slot 0 value 4",
         [](uint32_t* n) { return Kestrix().readSlot(reply, 24, n, nullptr, 0, 4); },
         kVendorIn,
         0xF0,
         0x0004,
         24,
         {}},
        {"StatusSlot slot 2",
         [](uint32_t* n) { return Kestrix().statusSlot(reply, 16, n, nullptr, 2); },
         kVendorIn,
         0xFA,
         0x0000,
         16,
         {}},
        {"VersionSlot",
         [](uint32_t* n) { return Kestrix().versionSlot(reply, 5, n, nullptr); },
         kVendorIn,
         0xFF,
         0xFFFF,
         5,
         {}},
        {"DevIoCtl vendor get",
         [](uint32_t* n) {
             // Here the caller supplies the three header bytes itself. The transfer must equal
             // that of ReadSlot with slot 0, value 0 and four bytes.
             return Kestrix().devIoCtl(KESTRIX_IOCTL_VENDOR_GET_COMMAND, header, 3, reply, 4, n,
                                       nullptr);
         },
         kVendorIn,
         0xF0,
         0x0000,
         4,
         {}},
    };
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    for (const VendorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The device's record grows over all cases, so each one is measured against the count
        // before it: exactly one more transfer, with no retry or extra request.
        const size_t before = device_->VendorControls().size();
        uint32_t count = 0;
        EXPECT_NE(c.call(&count), 0) << std::strerror(errno);
        const std::vector<ControlRecord> controls = device_->VendorControls();
        // This has to stop the test on failure, as back() on an empty list is undefined.
        ASSERT_EQ(controls.size(), before + 1);
        const ControlRecord& sent = controls.back();
        EXPECT_EQ(sent.requestType, c.requestType);
        EXPECT_EQ(sent.request, c.request);
        EXPECT_EQ(sent.value, c.value);
        EXPECT_EQ(sent.index, kPrinterInterface);
        EXPECT_EQ(sent.length, c.length);
        EXPECT_EQ(sent.data, c.data);
    }
}

TEST_F(UsbfsTest, AStatusExchangeBringsTheMachinesWholeReply) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    const std::optional<Bytes> reply = Exchange(kStatusRequest, Bytes(8, 0), kStatusReplySize);
    ASSERT_TRUE(reply);
    // Looked at before the second exchange, which sends the same request again.
    EXPECT_EQ(ExecutedCodes(kMachine), std::vector<uint8_t>{kStatusRequest});
    // The reply is the emulator's own status block: asked for directly it is the same.
    const std::optional<Bytes> again = Exchange(kStatusRequest, Bytes(8, 0), kStatusReplySize);
    ASSERT_TRUE(again);
    EXPECT_EQ(reply->size(), kStatusReplySize);
    EXPECT_EQ(*reply, *again);
}

TEST_F(UsbfsTest, AStalledControlTransferFailsWithEpipeAndReportsNoBytes) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    // Switched on only after Open, so that the stall meets the slot calls and not a transfer that
    // Open may need.
    device_->SetStallControls(true);
    const uint8_t block[4] = {};
    errno = 0;
    EXPECT_EQ(Kestrix().writeSlot(block, 4, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(errno, EPIPE);
    uint8_t header[4];
    // Starts at a value the call cannot leave by chance: the 0 below shows that the failed read
    // wrote the count.
    uint32_t count = 99;
    errno = 0;
    EXPECT_EQ(Kestrix().readSlot(header, 4, &count, nullptr, 0, 0), 0);
    EXPECT_EQ(errno, EPIPE);
    EXPECT_EQ(count, 0u);
    device_->SetStallControls(false);
    // A stall does not spoil the open device: the next exchange works without closing and opening
    // again.
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
}

TEST_F(UsbfsTest, OverlappedWritesEndOnTheEventThreadAndTheBytesArriveInOrder) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    const std::vector<std::string> texts = {"!MC1;", "!ZE X1000 Y2000 Z-500;", "!VZ10.000;",
                                            "!MC0;"};
    std::string expected;
    for (const std::string& text : texts) {
        KestrixOverlapped record{};
        uint32_t written = 99;
        errno = 0;
        const int32_t result =
            Kestrix().write(text.data(), static_cast<uint32_t>(text.size()), &written, &record);
        // For a write with a record, 0 with EINPROGRESS is the normal start and no failure. The
        // outcome comes later, in the record.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(errno, EINPROGRESS);
        // The record lives on this round's stack, so the write must have ended before the round
        // does.
        ASSERT_TRUE(WaitUntilFinished(record));
        EXPECT_EQ(record.result, 1);
        EXPECT_EQ(record.transferred, text.size());
        expected += text;
    }
    EXPECT_EQ(StreamText(kMachine), expected);
}

TEST_F(UsbfsTest, AWriteTheMachineCannotTakeYetEndsOnceTheMachineHasWorkedOffItsText) {
    // Room for 8 bytes, and nothing worked off by itself, so the stream stays full until the test
    // drains it.
    ASSERT_EQ(kt316emu_set_stream(kMachine, 8, 0), 1);
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    const std::string text = "!ZE X1;!ZE X2;";
    KestrixOverlapped record{};
    Kestrix().write(text.data(), static_cast<uint32_t>(text.size()), nullptr, &record);
    // Only eight bytes fit; the rest waits in the machine's inbox.
    for (int i = 0; i < 50 && Pending(record); ++i) {
        // The device goes on answering control requests while the write waits, and none of them
        // may end it.
        ASSERT_TRUE(Exchange(kStopMovement, {}, 0));
    }
    EXPECT_EQ(Pending(record), 1);
    // The text has 14 bytes: 8 are in, and draining 8 makes room for the last 6.
    ASSERT_EQ(kt316emu_drain_stream(kMachine, 8), 1);
    ASSERT_TRUE(Exchange(kStopMovement, {}, 0));
    ASSERT_TRUE(WaitUntilFinished(record));
    EXPECT_EQ(record.result, 1);
    EXPECT_EQ(record.transferred, text.size());
    EXPECT_EQ(StreamText(kMachine), text);
}

TEST_F(UsbfsTest, CloseCancelsAPendingWriteAndFinishesItsRecord) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    // Held before the write starts, so it cannot complete ahead of Close.
    device_->SetHoldWrites(true);
    KestrixOverlapped record{};
    Kestrix().write("!MC1;", 5, nullptr, &record);
    EXPECT_EQ(Pending(record), 1);
    EXPECT_EQ(Kestrix().close(), 1);
    // No waiting here: the record must be finished by the time Close returns, since its owner may
    // then free it.
    EXPECT_EQ(Pending(record), 0);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.error, ECANCELED);
    EXPECT_EQ(device_->DiscardedWrites(), 1);
    EXPECT_EQ(device_->Released(), std::vector<int>{kPrinterInterface});
    EXPECT_TRUE(device_->KernelDriverAttached());
}

TEST_F(UsbfsTest, CloseGivesUpOnACancelledWriteThatNeverEnds) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    device_->SetHoldWrites(true);
    // The cancelled URB never comes back, so Close cannot wait for its end without limit and still
    // has to finish the record.
    device_->SetIgnoreDiscards(true);
    KestrixOverlapped record{};
    Kestrix().write("!MC1;", 5, nullptr, &record);
    EXPECT_EQ(Kestrix().close(), 1);
    EXPECT_EQ(Pending(record), 0);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.error, ECANCELED);
    // The mock counts the discard even though it ignores it.
    EXPECT_EQ(device_->DiscardedWrites(), 1);
    // The device can be opened again afterwards.
    device_->SetHoldWrites(false);
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
}

TEST_F(UsbfsTest, AWriteWithoutARecordGivesUpWhenTheMachineNeverTakesIt) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    device_->SetHoldWrites(true);
    uint32_t written = 99;
    errno = 0;
    // Without a record the call itself waits for the end, so it blocks until its time runs out.
    EXPECT_EQ(Kestrix().write("!MC1;", 5, &written, nullptr), 0);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_EQ(written, 0u);
    // Giving up includes cancelling the URB, not just returning.
    EXPECT_EQ(device_->DiscardedWrites(), 1);
}

TEST_F(UsbfsTest, AnUnplugMidWriteEndsTheWriteWithAnErrorAndOpenAfterwardsFails) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    device_->SetHoldWrites(true);
    KestrixOverlapped record{};
    Kestrix().write("!MC1;", 5, nullptr, &record);
    device_->Unplug();
    ASSERT_TRUE(WaitUntilFinished(record));
    EXPECT_EQ(record.result, 0);
    // The device ends the URB with ESHUTDOWN, but the record carries ENODEV, the same error the
    // later calls give.
    EXPECT_EQ(record.error, ENODEV);
    const uint8_t block[4] = {};
    errno = 0;
    EXPECT_EQ(Kestrix().writeSlot(block, 4, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(errno, ENODEV);
    // Close succeeds even though the device is gone.
    EXPECT_EQ(Kestrix().close(), 1);
    errno = 0;
    EXPECT_EQ(OpenAsTheProgramDoes(kQueuelessName), 0);
    EXPECT_EQ(errno, ENODEV);
}

}  // namespace
}  // namespace usbfs
