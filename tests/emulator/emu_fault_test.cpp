// Faults injected through the control interface, and the device calls' own failures.
#include <cerrno>
#include <string>

#include "emu_test_support.h"

namespace kt316emu_test {
namespace {

// Injects faults into an emulated printer that SetUp has already opened, then checks how the
// calls, errno and the overlapped record report them. Call and write counts start when the fault
// is set, so that Open is not among them. A small stream makes a bulk write wait: it takes what
// fits and stays pending until status requests or a drain make room. The order of setting the
// stream, setting the fault and writing therefore decides which call is struck.
class FaultTest : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        ASSERT_EQ(OpenPrinter(), 1);
    }
    // Returns 0 both for a write that failed and for one that is pending, so the tests tell them
    // apart with Pending. The byte count is dropped; the overlapped record carries it.
    int32_t Bulk(const std::string& text, KestrixOverlapped* o) {
        uint32_t n = 0;
        return dev.write(text.data(), static_cast<uint32_t>(text.size()), &n, o);
    }
};

TEST_F(FaultTest, UnplugAtCallNFailsThatCallAndEveryLaterOne) {
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_UNPLUG_AT_CALL, 3), 1);
    EXPECT_EQ(WriteBlock({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1);  // call 1
    EXPECT_EQ(WriteBlock({1, 0, 0, 0}), 1);                          // call 2
    int32_t result = -1;
    // The third call is the first to find the machine gone, and errno has to be checked before
    // another call can change it.
    ReadSlot0(0, 4, &result);  // call 3
    EXPECT_EQ(result, 0);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(WriteBlock({0, 0, 0, 0}), 0);
    EXPECT_EQ(OpenPrinter(), 0);
    // Close works although the machine is unplugged, whereas opening it again fails until the
    // faults are cleared.
    EXPECT_EQ(dev.close(), 1);

    ASSERT_EQ(kt316emu_clear_faults(kPrinter), 1);
    ASSERT_EQ(OpenPrinter(), 1);
    // The machine still holds the status request of before the unplug.
    EXPECT_EQ(ReadSlot0(0, 4), (Bytes{0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(ReadSlot0(4, 144).size(), 144u);
}

TEST_F(FaultTest, UnplugWhileAWriteIsPendingFailsIt) {
    // The stream holds 4 bytes, so of the 10 written 4 are taken and 6 wait. That is why the
    // failed write still reports 4 bytes transferred.
    ASSERT_EQ(kt316emu_set_stream(kPrinter, 4, 4), 1);
    KestrixOverlapped o = {};
    ASSERT_EQ(Bulk("!MC1;!MC0;", &o), 0);
    ASSERT_TRUE(Pending(o));
    // Set after the write, so call 1 is the slot read below. That read fails, and it also ends the
    // pending write with ENODEV.
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_UNPLUG_AT_CALL, 1), 1);
    int32_t result = -1;
    ReadSlot0(0, 4, &result);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(Pending(o));
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.error, ENODEV);
    EXPECT_EQ(o.transferred, 4u);
}

// Slot exchanges between the writes are not counted, only bulk writes.
TEST_F(FaultTest, UnplugAtWriteNFailsThatWriteAndEveryLaterCall) {
    // Writes are counted from 1, so 0 is rejected as a position.
    EXPECT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_UNPLUG_AT_WRITE, 0), 0);
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_UNPLUG_AT_WRITE, 2), 1);
    KestrixOverlapped first = {};
    EXPECT_EQ(Bulk("!MC1;", &first), 1);
    // Each status takes several slot calls. If they counted, the fault would strike here and not
    // at the second bulk write.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Status().at(0), 0x06);
    KestrixOverlapped second = {};
    EXPECT_EQ(Bulk("!MC0;", &second), 0);
    EXPECT_FALSE(Pending(second));
    EXPECT_EQ(second.error, ENODEV);
    EXPECT_EQ(WriteBlock({0, 0, 0, 0}), 0);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(OpenPrinter(), 0);
    // Without a buffer the call returns the length of the text received: the 5 bytes of the first
    // write and none of the second.
    EXPECT_EQ(kt316emu_stream_text(kPrinter, nullptr, 0), 5u);
}

// Calls while no write waits, and the write that goes waiting itself, find the machine there.
TEST_F(FaultTest, UnplugWhileAWriteWaitsStrikesAtTheFirstCallItWaitsThrough) {
    ASSERT_EQ(kt316emu_set_stream(kPrinter, 8, 4), 1);
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_UNPLUG_WHILE_WRITE_WAITS, 0), 1);
    KestrixOverlapped taken = {};
    // Fits into the 8 bytes of the stream and completes at once, so no write waits and the status
    // after it is not struck.
    ASSERT_EQ(Bulk("!MC1;", &taken), 1);
    EXPECT_EQ(Status().at(0) & 0x0F, 0x06);  // works off 4 of the 5 bytes held
    KestrixOverlapped waiting = {};
    // One byte is still held, which leaves room for 7 of these 10. The write goes pending with 3
    // left, and the next call is the one that finds the machine gone.
    ASSERT_EQ(Bulk("!MC0;!MC1;", &waiting), 0);
    ASSERT_TRUE(Pending(waiting));
    int32_t result = -1;
    ReadSlot0(0, 4, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_FALSE(Pending(waiting));
    EXPECT_EQ(waiting.result, 0);
    EXPECT_EQ(waiting.error, ENODEV);
    EXPECT_EQ(waiting.transferred, 7u);
    EXPECT_EQ(OpenPrinter(), 0);
}

// A write that has stopped waiting before the next call leaves the machine there: the fault
// waits for a write that is waiting, however many writes went before.
TEST_F(FaultTest, UnplugWhileAWriteWaitsFollowsTheWaitNotTheWrites) {
    // With 0 as the last value status requests work nothing off, so only the explicit drain below
    // can end the wait.
    ASSERT_EQ(kt316emu_set_stream(kPrinter, 4, 0), 1);
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_UNPLUG_WHILE_WRITE_WAITS, 0), 1);
    KestrixOverlapped first = {};
    ASSERT_EQ(Bulk("!MC1;", &first), 0);
    ASSERT_TRUE(Pending(first));
    // The stream took 4 of the 5 bytes. Draining 4 lets the last one in, and the write completes
    // before another device call is made.
    ASSERT_EQ(kt316emu_drain_stream(kPrinter, 4), 1);
    ASSERT_FALSE(Pending(first));
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(Status().at(0) & 0x0F, 0x06);
    KestrixOverlapped second = {};
    // One byte of the first write is still held, so 3 of these 5 get in and 2 wait. Together with
    // the first write that makes the 8 bytes of text checked at the end.
    ASSERT_EQ(Bulk("!MC0;", &second), 0);
    ASSERT_TRUE(Pending(second));
    EXPECT_EQ(WriteBlock({0, 0, 0, 0}), 0);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_FALSE(Pending(second));
    EXPECT_EQ(second.error, ENODEV);
    EXPECT_EQ(kt316emu_stream_text(kPrinter, nullptr, 0), 8u);
}

// Either fault would show here: the first would fail the write itself, the second the status after
// it. With both cleared, the status works off 4 bytes, the fifth gets in and the write succeeds.
TEST_F(FaultTest, ClearFaultsTakesBackTheWriteFaults) {
    ASSERT_EQ(kt316emu_set_stream(kPrinter, 4, 4), 1);
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_UNPLUG_AT_WRITE, 1), 1);
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_UNPLUG_WHILE_WRITE_WAITS, 0), 1);
    ASSERT_EQ(kt316emu_clear_faults(kPrinter), 1);
    KestrixOverlapped o = {};
    ASSERT_EQ(Bulk("!MC1;", &o), 0);
    ASSERT_TRUE(Pending(o));
    EXPECT_EQ(Status().at(0) & 0x0F, 0x06);
    EXPECT_FALSE(Pending(o));
    EXPECT_EQ(o.result, 1);
}

TEST_F(FaultTest, NeverReadyKeepsTheHeaderBusy) {
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_NEVER_READY, 0), 1);
    ASSERT_EQ(WriteBlock({0, 0, 0, 0}), 1);
    ASSERT_EQ(WriteBlock({16, 0, 0, 0}), 1);
    // Many reads in a row, to show that the header does not turn ready after some number of polls.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(ReadSlot0(0, 4).at(0), 0x01);
    ASSERT_EQ(kt316emu_clear_faults(kPrinter), 1);
    // The request was kept during the fault, so the header turns ready without sending the blocks
    // again.
    EXPECT_EQ(ReadSlot0(0, 4).at(0), 0x00);
}

// The failure is final on return: the record is complete with EIO, and no byte has reached the
// stream.
TEST_F(FaultTest, WriteFailureFailsAtOnce) {
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_WRITE_FAILURE, 0), 1);
    KestrixOverlapped o = {};
    EXPECT_EQ(Bulk("!MC1;", &o), 0);
    EXPECT_FALSE(Pending(o));
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.error, EIO);
    EXPECT_EQ(kt316emu_stream_text(kPrinter, nullptr, 0), 0u);
}

TEST_F(FaultTest, WritePendingForeverUntilClose) {
    ASSERT_EQ(kt316emu_set_fault(kPrinter, KT316EMU_FAULT_WRITE_PENDING_FOREVER, 0), 1);
    KestrixOverlapped o = {};
    ASSERT_EQ(Bulk("!MC1;", &o), 0);
    for (int i = 0; i < 5; ++i)
        Status();
    // Neither status requests nor a drain far larger than the 5 bytes may complete the write under
    // this fault, and its bytes never show up in the text.
    ASSERT_EQ(kt316emu_drain_stream(kPrinter, 4096), 1);
    EXPECT_TRUE(Pending(o));
    EXPECT_EQ(kt316emu_stream_text(kPrinter, nullptr, 0), 0u);

    KestrixOverlapped second = {};
    // Only one write may be pending. The second is turned away with EBUSY and noted as a
    // violation, while the first goes on waiting.
    EXPECT_EQ(Bulk("!MC0;", &second), 0);
    EXPECT_FALSE(Pending(second));
    EXPECT_EQ(second.error, EBUSY);
    EXPECT_EQ(ViolationKinds(), std::vector<int32_t>{KT316EMU_VIOLATION_WRITE_WHILE_PENDING});

    // Closing is what ends the endless wait, and the record then says ECANCELED rather than a
    // device error.
    EXPECT_EQ(dev.close(), 1);
    EXPECT_FALSE(Pending(o));
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.error, ECANCELED);
}

TEST_F(FaultTest, OpenOfAnUnknownPrinterKeepsTheOpenDevice) {
    EXPECT_EQ(OpenPrinter("no such printer"), 0);
    // The status exchange only works if the failed open left the first device open.
    EXPECT_EQ(Status().at(0), 0x06);
}

TEST_F(FaultTest, OpeningAnotherPrinterClosesTheFirst) {
    ASSERT_EQ(kt316emu_add_printer("KT-316 (USB002)", 4, KT316EMU_MODE_NORMAL), 1);
    // With room for 2 bytes the 5-byte write is sure to be pending when the other printer is
    // opened.
    ASSERT_EQ(kt316emu_set_stream(kPrinter, 2, 2), 1);
    KestrixOverlapped o = {};
    ASSERT_EQ(Bulk("!MC1;", &o), 0);
    ASSERT_EQ(OpenPrinter("KT-316 (USB002)"), 1);
    EXPECT_FALSE(Pending(o));
    EXPECT_EQ(o.error, ECANCELED);
    // Byte 144 holds the machine ID plus 64. The second printer was added with ID 4, so 68 proves
    // that the exchange went to it.
    EXPECT_EQ(Exchange(43, {}, 168).at(144), 4 + 64);
}

TEST_F(FaultTest, CallsWithoutDeviceOrWithBadArgumentsFail) {
    uint8_t buffer[4];
    uint32_t n = 7;
    // Slots run from 0 to 7, so 8 is the first number refused.
    EXPECT_EQ(dev.readSlot(buffer, 4, &n, nullptr, 8, 0), 0);
    EXPECT_EQ(dev.writeSlot(buffer, 4, &n, nullptr, 8, 0), 0);
    EXPECT_EQ(dev.statusSlot(buffer, 4, &n, nullptr, 8), 0);
    Kt316EmuCall c;
    ASSERT_EQ(kt316emu_call(kt316emu_call_count() - 1, &c), 1);
    EXPECT_EQ(c.request, 0);  // nothing went to the device
    EXPECT_EQ(dev.close(), 1);
    // A second close is allowed and succeeds without an open device; the calls after it fail with
    // ENODEV.
    EXPECT_EQ(dev.close(), 1);
    EXPECT_EQ(dev.readSlot(buffer, 4, &n, nullptr, 0, 0), 0);
    EXPECT_EQ(errno, ENODEV);
    KestrixOverlapped o = {};
    EXPECT_EQ(Bulk("x", &o), 0);
    // Even without a device the record is completed, so a caller waiting on it does not hang.
    EXPECT_FALSE(Pending(o));
    EXPECT_EQ(o.error, ENODEV);
}

}  // namespace
}  // namespace kt316emu_test
