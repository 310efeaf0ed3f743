// What a real bus does to Kestrix beyond the plain exchange: an interface another process
// holds, a device that never answers, an unplug and a re-plug, the largest vendor requests, and
// a printer scan while Kestrix holds the device.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/printers/system_printer_list.h"
#include "usbfs_fixture.h"

namespace usbfs {
namespace {

TEST_F(UsbfsTest, OpenFailsWithEbusyAndSendsNothingWhileAnotherProcessHoldsTheInterface) {
    device_->SetClaimedElsewhere(true);
    errno = 0;
    EXPECT_EQ(OpenAsTheProgramDoes(kQueuelessName), 0);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_TRUE(device_->Claimed().empty());
    EXPECT_TRUE(device_->KernelDriverAttached());
    // No device is open: the slot calls fail without reaching the machine.
    const uint8_t block[4] = {};
    errno = 0;
    EXPECT_EQ(Kestrix().writeSlot(block, 4, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(errno, ENODEV);
    KestrixOverlapped record{};
    EXPECT_EQ(Kestrix().write("!MC1;", 5, nullptr, &record), 0);
    EXPECT_EQ(Pending(record), 0);
    EXPECT_EQ(record.error, ENODEV);
    EXPECT_TRUE(device_->VendorControls().empty());
    EXPECT_TRUE(ExecutedCodes(kMachine).empty());
    // Once the other process has let go, the machine opens.
    device_->SetClaimedElsewhere(false);
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1) << std::strerror(errno);
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
}

// A device that takes a control transfer and never answers it is given up after the transfer's
// time limit with ETIMEDOUT, unlike a stall (EPIPE); the transfer is cancelled on the bus and
// the next exchange goes through.
TEST_F(UsbfsTest, AControlTransferTheDeviceNeverAnswersTimesOutAndTheNextExchangeWorks) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    device_->SetHoldControls(true);
    uint8_t header[4];
    uint32_t count = 99;
    errno = 0;
    EXPECT_EQ(Kestrix().readSlot(header, 4, &count, nullptr, 0, 0), 0);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(device_->DiscardedControls(), 1);
    device_->SetHoldControls(false);
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
    EXPECT_EQ(ExecutedCodes(kMachine), std::vector<uint8_t>{kStopMovement});
}

// Unplugged, the machine comes back at a new address (as the kernel numbers a re-plugged
// device): Close, then Open by the same printer name, reaches it there.
TEST_F(UsbfsTest, AfterAnUnplugAndARePlugTheMachineOpensAgainAtItsNewAddress) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    ASSERT_TRUE(Exchange(kStopMovement, {}, 0));
    const size_t beforeUnplug = device_->VendorControls().size();
    device_->Unplug();
    EXPECT_FALSE(Exchange(kStopMovement, {}, 0));
    EXPECT_EQ(Kestrix().close(), 1);
    MockKt316 replugged(testbed_, kMachine, {}, 1, 6);
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1) << std::strerror(errno);
    EXPECT_EQ(replugged.Claimed(), std::vector<int>{kPrinterInterface});
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
    EXPECT_EQ(ExecutedCodes(kMachine), (std::vector<uint8_t>{kStopMovement, kStopMovement}));
    EXPECT_FALSE(replugged.VendorControls().empty());
    EXPECT_EQ(device_->VendorControls().size(), beforeUnplug);
    EXPECT_EQ(Kestrix().close(), 1);
    EXPECT_TRUE(replugged.KernelDriverAttached());
}

struct PayloadCase {
    const char* name;
    uint32_t length;
    bool sent;
};

// A vendor request names its data length in 16 bits, but libusb carries at most 4096 bytes in a
// control transfer: a longer request, up to the 16-bit limit and past it, fails with EINVAL and
// nothing reaches the bus.
TEST_F(UsbfsTest, VendorRequestsOfUpTo4096BytesReachTheDeviceWholeAndLongerOnesNothing) {
    const std::vector<PayloadCase> cases = {
        {"4096", 4096, true},
        {"4097", 4097, false},
        {"0xFFFF", 0xFFFF, false},
        {"0x10000", 0x10000, false},
    };
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    for (const PayloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data(c.length);
        for (size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<uint8_t>(i * 7);
        }
        const size_t before = device_->VendorControls().size();
        errno = 0;
        EXPECT_EQ(Kestrix().writeSlot(data.data(), c.length, nullptr, nullptr, 0, 0),
                  c.sent ? 1 : 0)
            << std::strerror(errno);
        Bytes reply(c.length);
        uint32_t count = 99;
        EXPECT_EQ(Kestrix().readSlot(reply.data(), c.length, &count, nullptr, 0, 4), c.sent ? 1 : 0)
            << std::strerror(errno);
        const std::vector<ControlRecord> controls = device_->VendorControls();
        if (!c.sent) {
            EXPECT_EQ(errno, EINVAL);
            EXPECT_EQ(count, 0u);
            EXPECT_EQ(controls.size(), before);
            continue;
        }
        ASSERT_EQ(controls.size(), before + 2);
        EXPECT_EQ(controls[before].length, c.length);
        EXPECT_EQ(controls[before].data, data);
        EXPECT_EQ(controls[before + 1].length, c.length);
    }
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
}

// The program's printer scan runs while Kestrix holds the machine (a re-seek does this): it still
// lists the machine under the same name, and the connection goes on undisturbed.
TEST_F(UsbfsTest, APrinterScanWhileKestrixHoldsTheMachineListsItAndLeavesTheConnectionAlone) {
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    KestrixOverlapped record{};
    Kestrix().write("!MC1;", 5, nullptr, &record);
    const std::vector<platform::PrinterInfo> list = Scan();
    const platform::PrinterInfo* machine = platform::FindPrinter(list, kQueuelessName);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->portName, "usb://Trelmar/KT-316?serial=KT316-0001");
    ASSERT_TRUE(WaitUntilFinished(record));
    EXPECT_EQ(record.result, 1);
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
    // Held without sharing: a second Open is refused, and the first connection stays.
    errno = 0;
    EXPECT_EQ(OpenAsTheProgramDoes(kQueuelessName), 0);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
    EXPECT_EQ(device_->Claimed(), std::vector<int>{kPrinterInterface});
    EXPECT_TRUE(device_->Released().empty());
}

}  // namespace
}  // namespace usbfs
