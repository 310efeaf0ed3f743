// Kestrix's two threads at work together: Close while libusb's event thread is ending a write
// (each write ends exactly once, either done or cancelled, and the machine gets the text of the
// done ones and nothing else), and exchanges while it ends writes. The TSan stage runs these too,
// where a data race between the two threads fails the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "usbfs_fixture.h"

namespace usbfs {
namespace {

constexpr int kRounds = 40;

// Whether the record ended once and consistently: done with every byte, or cancelled with none.
bool EndedCleanly(const KestrixOverlapped& record, uint32_t length) {
    if (Pending(record)) {
        return false;
    }
    if (record.result == 1) {
        return record.transferred == length && record.error == 0;
    }
    return record.transferred == 0 && record.error == ECANCELED;
}

TEST_F(UsbfsTest, CloseRightAfterAWriteEndsItOnceWhetherItCompletedOrWasCancelled) {
    const std::string text = "!ZE X1000 Y2000;";
    const auto length = static_cast<uint32_t>(text.size());
    std::string expected;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
        KestrixOverlapped record{};
        Kestrix().write(text.data(), length, nullptr, &record);
        EXPECT_EQ(Kestrix().close(), 1);
        ASSERT_TRUE(EndedCleanly(record, length));
        if (record.result == 1) {
            expected += text;
        }
    }
    EXPECT_EQ(StreamText(kMachine), expected);
}

// The program's UI thread polls the record while another thread closes: the poll sees pending
// until the record is finished, and then the finished values.
TEST_F(UsbfsTest, ARecordPolledOnOneThreadWhileAnotherClosesEndsCleanly) {
    const std::string text = "!MC1;";
    const auto length = static_cast<uint32_t>(text.size());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
        device_->SetHoldWrites(round % 2 == 0);
        KestrixOverlapped record{};
        Kestrix().write(text.data(), length, nullptr, &record);
        std::thread closer([] { Kestrix().close(); });
        const bool finished = WaitUntilFinished(record);
        closer.join();
        ASSERT_TRUE(finished);
        EXPECT_TRUE(EndedCleanly(record, length));
        device_->SetHoldWrites(false);
    }
}

// The program's poll goes on while a job streams: status exchanges on the caller's thread while
// a write waits for room in the machine and the event thread ends it. Every exchange comes back,
// and the text arrives whole.
TEST_F(UsbfsTest, StatusExchangesWhileWritesWaitForTheMachineAllComeBackAndTheTextArrivesWhole) {
    // Four bytes of room, four more worked off per status request: each write needs a few polls.
    ASSERT_EQ(kt316emu_set_stream(kMachine, 4, 4), 1);
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1);
    const std::string text = "!ZE X1 Y2;";
    const auto length = static_cast<uint32_t>(text.size());
    std::string expected;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        KestrixOverlapped record{};
        Kestrix().write(text.data(), length, nullptr, &record);
        for (int poll = 0; poll < 50 && Pending(record); ++poll) {
            ASSERT_TRUE(Exchange(kStatusRequest, Bytes(8, 0), kStatusReplySize));
        }
        ASSERT_TRUE(WaitUntilFinished(record));
        ASSERT_TRUE(EndedCleanly(record, length));
        EXPECT_EQ(record.result, 1);
        expected += text;
    }
    EXPECT_EQ(StreamText(kMachine), expected);
}

}  // namespace
}  // namespace usbfs
