// Streamed command text: the bounded buffer, pending writes draining per status request, the
// blocking write and the skip after a cancel.
#include <chrono>
#include <string>
#include <thread>

#include "emu_test_support.h"

namespace kt316emu_test {
namespace {

class StreamTest : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        // Ten bytes of room and 4 per tick make short texts overflow the buffer. The base SetUp
        // has to run first, because it adds the printer that this call names.
        ASSERT_EQ(kt316emu_set_stream(kPrinter, 10, 4), 1);
    }
    int32_t Bulk(const std::string& text, KestrixOverlapped* o, uint32_t* written = nullptr) {
        uint32_t n = 0;
        const int32_t r = dev.write(text.data(), static_cast<uint32_t>(text.size()), &n, o);
        if (written != nullptr)
            *written = n;
        return r;
    }
    std::string Text() const {
        // The first call copies nothing and returns the whole length, which sizes the string for
        // the second.
        std::string text(kt316emu_stream_text(kPrinter, nullptr, 0), '\0');
        kt316emu_stream_text(kPrinter, text.data(), text.size());
        return text;
    }
};

TEST_F(StreamTest, PendingWriteDrainsPerStatusRequest) {
    ASSERT_EQ(OpenPrinter(), 1);
    KestrixOverlapped first = {};
    uint32_t written = 0;
    ASSERT_EQ(Bulk("!MC1;\n", &first, &written), 1);
    EXPECT_EQ(written, 6u);
    EXPECT_FALSE(Pending(first));
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(first.transferred, 6u);

    // 4 of these 8 bytes fit beside the 6 held; the write stays pending.
    KestrixOverlapped second = {};
    // Result 0 here means pending, not failed, which is why the record is checked next.
    ASSERT_EQ(Bulk("SP1000;\r", &second), 0);
    EXPECT_TRUE(Pending(second));
    EXPECT_EQ(kt316emu_stream_held(kPrinter), 10u);
    EXPECT_EQ(Le32(Status(), 0) & 0x40, 0x40);  // condition bit 6: the machine has data

    // Each status request works off 4 bytes: the first lets the rest of the write in.
    EXPECT_FALSE(Pending(second));
    EXPECT_EQ(second.result, 1);
    EXPECT_EQ(second.transferred, 8u);
    // The tick took the held text from 10 to 6 bytes, and the 4 waiting bytes filled it up again.
    EXPECT_EQ(kt316emu_stream_held(kPrinter), 10u);
    // Three ticks empty the buffer: 10, 6, 2, 0.
    Status();
    Status();
    Status();
    EXPECT_EQ(kt316emu_stream_held(kPrinter), 0u);
    EXPECT_EQ(Le32(Status(), 0), 0x06);
    EXPECT_EQ(Text(), "!MC1;\nSP1000;\r");
}

TEST_F(StreamTest, PausedMachineHoldsItsText) {
    ASSERT_EQ(OpenPrinter(), 1);
    KestrixOverlapped o = {};
    // Of these 18 bytes 10 are taken and 8 wait.
    ASSERT_EQ(Bulk("!ZE X100;!ZE X200;", &o), 0);
    Exchange(5, {}, 0);
    // A paused machine does not drain, so these ticks make no room for the waiting bytes.
    Status();
    Status();
    EXPECT_TRUE(Pending(o));
    Exchange(6, {}, 0);
    // Once the machine runs again, two ticks of 4 bytes make just enough room for the 8 that wait.
    Status();
    Status();
    EXPECT_FALSE(Pending(o));
    EXPECT_EQ(o.transferred, 18u);
}

TEST_F(StreamTest, CancelSkipsTheRestOfTheData) {
    ASSERT_EQ(OpenPrinter(), 1);
    KestrixOverlapped o = {};
    ASSERT_EQ(Bulk("!ZE X100;!ZE X200;", &o), 0);
    Exchange(7, {}, 0);
    // The cancelled job's write ends as a success: a skipping machine has unlimited room, takes
    // the waiting bytes and does not count them as held.
    EXPECT_FALSE(Pending(o));
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(kt316emu_stream_held(kPrinter), 0u);
    KestrixOverlapped during = {};
    EXPECT_EQ(Bulk("!ZE X300;!ZE X400;", &during), 1);  // swallowed while skipping
    // The default of 2 skip steps gives two replies with state 8 before state 6 returns.
    EXPECT_EQ(Le32(Status(), 0), 0x08);
    EXPECT_EQ(Le32(Status(), 0), 0x08);
    EXPECT_EQ(Le32(Status(), 0), 0x06);
    EXPECT_EQ(kt316emu_stream_held(kPrinter), 0u);
}

TEST_F(StreamTest, WriteWithoutRecordWaitsForRoom) {
    ASSERT_EQ(dev.open(kPrinter, KESTRIX_GENERIC_READ | KESTRIX_GENERIC_WRITE, 0, nullptr,
                       KESTRIX_OPEN_EXISTING, KESTRIX_FILE_ATTRIBUTE_NORMAL, nullptr),
              1);
    const std::string text = "!MC1;!RD100;!MC0;";  // 17 bytes, more than the capacity
    int32_t result = -1;
    uint32_t written = 0;
    KestrixOverlapped o = {};  // without the overlapped flag the call still waits
    // The write blocks its thread until all of it is taken, so the room has to be made from
    // another one.
    std::thread writer([&] { result = Bulk(text, &o, &written); });
    // A full buffer shows that the write has taken its first 10 bytes. Draining earlier could find
    // nothing to work off and leave the writer waiting for good.
    while (kt316emu_stream_held(kPrinter) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // One drain of 10 bytes is enough for the 7 that are left.
    ASSERT_EQ(kt316emu_drain_stream(kPrinter, 10), 1);
    writer.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(written, 17u);
    EXPECT_FALSE(Pending(o));
    EXPECT_EQ(o.transferred, 17u);
    EXPECT_EQ(Text(), text);
}

TEST_F(StreamTest, UpdateModeTakesFirmwareAtOnce) {
    // SetUp limited only kPrinter, so this machine has the default capacity of 4096 bytes, still
    // less than the 5000 sent below.
    ASSERT_EQ(kt316emu_add_printer("KT-316 (USB002)", 0, KT316EMU_MODE_UPDATE), 1);
    ASSERT_EQ(OpenPrinter("KT-316 (USB002)"), 1);
    const std::string firmware(5000, 'F');
    KestrixOverlapped o = {};
    EXPECT_EQ(Bulk(firmware, &o), 1);
    EXPECT_EQ(o.transferred, 5000u);
    EXPECT_EQ(kt316emu_stream_held("KT-316 (USB002)"), 0u);
}

}  // namespace
}  // namespace kt316emu_test
