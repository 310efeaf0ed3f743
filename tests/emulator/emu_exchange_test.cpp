// Slot exchanges driven by raw calls of the nine exports, checked against bytes written out by
// hand from the machine's wire formats.
#include <array>
#include <cstring>

#include "emu_test_support.h"

namespace kt316emu_test {
namespace {

// Plays the host's side of the slot protocol against an emulated machine. An exchange is a data
// block, then a command block that names the request code, then a read of the four-byte header
// and, where the request has a reply, a read of that reply from offset 4. The tests prepare the
// machine through the kt316emu control calls and judge it by reply bytes, the request log and the
// list of violations. Status requests also carry a running move forward, so the number of Status
// calls is part of a test. Reply words are little-endian, while the parameter blocks and the error
// log hold big-endian words.
class ExchangeTest : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        ASSERT_EQ(OpenPrinter(), 1);
    }
};

TEST_F(ExchangeTest, StatusRequestInMachineCoordinates) {
    const int32_t position[4] = {12345, -200, -3000, 90};
    ASSERT_EQ(kt316emu_set_position(kPrinter, position), 1);

    // Data block: 00 00 p1 p2, then mode code 0, three zeros, event word FFFFFFFF.
    const Bytes data = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    // The command block goes out after the data block, and its first byte is the request code. The
    // machine pairs the two, which is why the request log further down shows one request for two
    // writes.
    const Bytes command = {0x01, 0x00, 0x00, 0x00};
    ASSERT_EQ(WriteBlock(data), 1);
    ASSERT_EQ(WriteBlock(command), 1);
    EXPECT_EQ(ReadSlot0(0, 4), (Bytes{0x00, 0x00, 0x00, 0x00}));
    const Bytes reply = ReadSlot0(4, 144);

    // The expected reply starts as all zeros and gets just the listed fields, so the full
    // comparison also catches a stray value in a byte that no field covers.
    Bytes expected(144, 0x00);
    const std::array<std::pair<size_t, Bytes>, 9> fields = {{
        {0, {0x06, 0x00, 0x00, 0x00}},   // state 6, not paused, not moving
        {8, {0x39, 0x30, 0x00, 0x00}},   // X 12345
        {12, {0x38, 0xFF, 0xFF, 0xFF}},  // Y -200
        {16, {0x48, 0xF4, 0xFF, 0xFF}},  // Z -3000
        {20, {0x5A, 0x00, 0x00, 0x00}},  // A 90
        {64, {0x80, 0x00, 0x80, 0x02}},  // port words 0 and 1
        {72, {0x00, 0x01}},              // port word 4
        {82, {0x64, 0x00, 0x64, 0x00}},  // spindle and cutting-feed override 100
        {86, {0x64, 0x00}},              // movement override 100
    }};
    for (const auto& [offset, bytes] : fields) {
        std::copy(bytes.begin(), bytes.end(), expected.begin() + offset);
    }
    EXPECT_EQ(reply, expected);

    // On the wire: vendor set F0 00 00 with each block, vendor get F0 00 00 and F0 00 04.
    ASSERT_EQ(kt316emu_call_count(), 5u);
    // Four of the five calls are listed here. Call 0 is the Open made in SetUp, hence the index i
    // + 1 in the loop. The size is that of the block alone, without the three header bytes.
    const std::array<std::tuple<int32_t, uint16_t, uint32_t>, 4> wire = {{
        {KT316EMU_CALL_WRITESLOT, 0, 12},
        {KT316EMU_CALL_WRITESLOT, 0, 4},
        {KT316EMU_CALL_READSLOT, 0, 4},
        {KT316EMU_CALL_READSLOT, 4, 144},
    }};
    for (size_t i = 0; i < wire.size(); ++i) {
        Kt316EmuCall c;
        ASSERT_EQ(kt316emu_call(i + 1, &c), 1);
        EXPECT_EQ(c.call, std::get<0>(wire[i]));
        EXPECT_EQ(c.request, 0xF0);
        EXPECT_EQ(c.value, std::get<1>(wire[i]));
        EXPECT_EQ(c.size, std::get<2>(wire[i]));
        EXPECT_EQ(c.result, 1);
        EXPECT_STREQ(c.printer, kPrinter);
    }
    Kt316EmuRequest r;
    ASSERT_EQ(kt316emu_request_count(), 1u);
    ASSERT_EQ(kt316emu_request(0, &r), 1);
    EXPECT_EQ(r.code, 1);
    // The logged payload begins after the four prefix bytes of the data block: 12 bytes sent leave
    // 8, the mode code with its zeros and the event word.
    EXPECT_EQ(Bytes(r.payload, r.payload + r.size), Bytes(data.begin() + 4, data.end()));
    EXPECT_TRUE(ViolationKinds().empty());
}

// Vendor control pass-through: the three-byte header F0 00 00 in front of a block does what
// WriteSlot does, and F0 00 00 as the input of the get control reads the reply header.
TEST_F(ExchangeTest, DevIoCtlCarriesTheSameExchange) {
    // Three header bytes and the four-byte prefix make 7 bytes. No payload follows the prefix, so
    // the request is logged with size 0.
    const Bytes data = {0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const Bytes command = {0xF0, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00};
    uint32_t n = 0;
    ASSERT_EQ(
        dev.devIoCtl(KESTRIX_IOCTL_VENDOR_SET_COMMAND, data.data(), 7, nullptr, 0, &n, nullptr), 1);
    ASSERT_EQ(
        dev.devIoCtl(KESTRIX_IOCTL_VENDOR_SET_COMMAND, command.data(), 7, nullptr, 0, &n, nullptr),
        1);
    const Bytes header = {0xF0, 0x00, 0x00};
    // Filled with a value other than the expected zeros, so the comparison passes only if the call
    // really wrote all four bytes.
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_EQ(dev.devIoCtl(KESTRIX_IOCTL_VENDOR_GET_COMMAND, header.data(), 3, out, 4, &n, nullptr),
              1);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x00, 0x00, 0x00, 0x00}));
    Kt316EmuRequest r;
    ASSERT_EQ(kt316emu_request(0, &r), 1);
    EXPECT_EQ(r.code, 0x10);
    EXPECT_EQ(r.size, 0u);
    EXPECT_TRUE(ViolationKinds().empty());
    // A control code that is neither the vendor set nor the vendor get is refused, even though the
    // buffers are usable.
    EXPECT_EQ(dev.devIoCtl(0x220000u, header.data(), 3, out, 4, &n, nullptr), 0);
}

// One machine position is read in three coordinate systems. Origins left at zero in the image,
// such as native Z and G54 A, must shift nothing, so G54 A moves by the EXOFS value alone.
TEST_F(ExchangeTest, PositionsFollowTheCoordinateSystemOfTheRequest) {
    uint8_t image[588] = {};
    // USR3PROF from image offset 152; big-endian words.
    const std::array<std::pair<size_t, Bytes>, 8> origins = {{
        {152 + 16, {0x00, 0x00, 0x00, 0x64}},   // native origin X 100 (tens of counts)
        {152 + 20, {0x00, 0x00, 0x00, 0x32}},   // native origin Y 50
        {152 + 28, {0x00, 0x00, 0x00, 0x05}},   // native origin A 5
        {152 + 32, {0x00, 0x00, 0x03, 0xE8}},   // G54 X 1000
        {152 + 36, {0x00, 0x00, 0x07, 0xD0}},   // G54 Y 2000
        {152 + 40, {0xFF, 0xFF, 0xFE, 0x0C}},   // G54 Z -500
        {152 + 128, {0x00, 0x00, 0x00, 0x64}},  // EXOFS X 100
        {152 + 140, {0x00, 0x00, 0x00, 0x0A}},  // EXOFS A 10
    }};
    for (const auto& [offset, bytes] : origins)
        std::copy(bytes.begin(), bytes.end(), image + offset);
    ASSERT_EQ(kt316emu_set_param_image(kPrinter, image), 1);
    const int32_t position[4] = {12345, -200, -3000, 90};
    ASSERT_EQ(kt316emu_set_position(kPrinter, position), 1);

    // Mode code 2 is G54, whose origin counts on top of EXOFS, so both are taken off the machine
    // position. Bytes 8 to 23 of the reply are the four axis words.
    const Bytes g54 = Status(2);
    EXPECT_EQ(Bytes(g54.begin() + 8, g54.begin() + 24),
              (Bytes{0xED, 0x2B, 0x00, 0x00,     // X 12345 - 1000 - 100 = 11245
                     0x68, 0xF7, 0xFF, 0xFF,     // Y -200 - 2000 = -2200
                     0x3C, 0xF6, 0xFF, 0xFF,     // Z -3000 + 500 = -2500
                     0x50, 0x00, 0x00, 0x00}));  // A 90 - 10 = 80
    // Native X, Y and Z are reported in tens of counts, and the division drops the remainder:
    // 11345 / 10 gives 1134. A stays in counts, and EXOFS plays no part here.
    const Bytes native = Status(1);
    EXPECT_EQ(Bytes(native.begin() + 8, native.begin() + 24),
              (Bytes{0x6E, 0x04, 0x00, 0x00,     // X (12345 - 1000) / 10 = 1134
                     0xBA, 0xFF, 0xFF, 0xFF,     // Y (-200 - 500) / 10 = -70
                     0xD4, 0xFE, 0xFF, 0xFF,     // Z -3000 / 10 = -300
                     0x55, 0x00, 0x00, 0x00}));  // A 90 - 5 = 85
    // EXOFS as a system of its own takes off only its own origin: 12345 - 100 = 12245.
    const Bytes exofs = Status(8);
    EXPECT_EQ(Le32(exofs, 8), 12245);
}

// A move is not timed by a clock but advances with the status requests, by default a third of the
// way each: X 100, 200, 300 and Z -30, -60, -90.
TEST_F(ExchangeTest, MoveRunsOverThreeStatusRequests) {
    // Request 14: X 300, Y 600, Z -90, A 0, speed 1200 mm/min, mode code 0.
    const Bytes move = {0x2C, 0x01, 0x00, 0x00, 0x58, 0x02, 0x00, 0x00, 0xA6, 0xFF, 0xFF, 0xFF,
                        0x00, 0x00, 0x00, 0x00, 0xB0, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Exchange(14, move, 0);
    const std::array<Bytes, 3> steps = {{
        {0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0xC8,
         0x00, 0x00, 0x00, 0xE2, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xB0, 0x04},
        {0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x90,
         0x01, 0x00, 0x00, 0xC4, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xB0, 0x04},
        {0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x58,
         0x02, 0x00, 0x00, 0xA6, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    }};
    // The first 26 bytes run from the state word to the speed. The state reads 0x26, state 6 plus
    // the moving bit 0x20, and the speed 1200 until the last step, where both the bit and the
    // speed are gone.
    for (const Bytes& step : steps) {
        const Bytes reply = Status();
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 26), step);
    }
    int32_t counts[4];
    ASSERT_EQ(kt316emu_get_position(kPrinter, counts), 1);
    EXPECT_EQ(counts[0], 300);
    EXPECT_EQ(counts[2], -90);
}

TEST_F(ExchangeTest, MoveInG54LandsOnOriginPlusTarget) {
    uint8_t image[588] = {};
    // The image holds big-endian words, so a small value sits in the last byte of its word: byte
    // 35 for the word at 32, byte 131 for the word at 128.
    image[152 + 35] = 0x10;   // G54 X 16
    image[152 + 131] = 0x01;  // EXOFS X 1
    ASSERT_EQ(kt316emu_set_param_image(kPrinter, image), 1);
    // With 1 as the middle timing value the whole move is done within a single status request, so
    // one Status call below is enough to reach the target.
    ASSERT_EQ(kt316emu_set_timing(kPrinter, 0, 1, 0), 1);
    Exchange(14, Words({4, 0, 0, 0, 600, 2}), 0);
    Status();
    int32_t counts[4];
    ASSERT_EQ(kt316emu_get_position(kPrinter, counts), 1);
    // Target 4 plus G54 origin 16 plus EXOFS 1 makes 21 machine counts.
    EXPECT_EQ(counts[0], 21);
}

// Each status request moves X on by 100 of its 300 counts unless the move is paused. The position
// therefore has to stay at 100 across the paused request and reach 200 on the first one after the
// resume.
TEST_F(ExchangeTest, PauseFreezesTheMoveAndResumeGoesOn) {
    Exchange(15, Words({300, 0, 0, 0, 1000, 0}), 0);
    EXPECT_EQ(Le32(Status(), 8), 100);
    Exchange(5, {}, 0);
    const Bytes paused = Status();
    EXPECT_EQ(Le32(paused, 0), 0x16);  // state 6, paused, not moving
    EXPECT_EQ(Le32(paused, 8), 100);
    Exchange(6, {}, 0);
    EXPECT_EQ(Le32(Status(), 8), 200);
    // Request 16 ends the move for good: the next status shows neither paused nor moving, and X
    // stays at 200 instead of going on to 300.
    Exchange(16, {}, 0);
    const Bytes stopped = Status();
    EXPECT_EQ(Le32(stopped, 0), 0x06);
    EXPECT_EQ(Le32(stopped, 8), 200);
}

// The first word of request 11 chooses what happens: 2 only stores the speed, 1 runs the spindle
// and 0 stops it. The reported speed at byte 26 is therefore 0 after the first exchange.
TEST_F(ExchangeTest, SpindleAndOverrides) {
    Exchange(11, Words({2, 8000}), 0);
    EXPECT_EQ(Le32(Status(), 26), 0);  // speed set, spindle stands
    Exchange(11, Words({1, 8000}), 0);
    Exchange(8, Words({50}), 0);
    Exchange(9, Words({120}), 0);
    Exchange(10, Words({30}), 0);
    const Bytes reply = Status();
    // The reported spindle speed already includes the override: 8000 at 50 percent is 4000, or
    // 0x0FA0. Requests 8, 9 and 10 set spindle, movement and cutting feed, but the reply lists
    // cutting feed before movement.
    EXPECT_EQ(Bytes(reply.begin() + 26, reply.begin() + 30), (Bytes{0xA0, 0x0F, 0x00, 0x00}));
    EXPECT_EQ(Bytes(reply.begin() + 82, reply.begin() + 88),
              (Bytes{0x32, 0x00, 0x1E, 0x00, 0x78, 0x00}));  // spindle 50, cut 30, move 120
    Exchange(11, Words({0, 0}), 0);
    EXPECT_EQ(Le32(Status(), 26), 0);
}

// The header reads 1 while the machine is busy and 0 once the reply is ready. With this timing two
// reads find it busy and the third finds it ready; only then may the reply at offset 4 be fetched.
TEST_F(ExchangeTest, BusyHeaderKeepsTheReplyBack) {
    ASSERT_EQ(kt316emu_set_timing(kPrinter, 2, 3, 2), 1);
    ASSERT_EQ(WriteBlock({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1);
    ASSERT_EQ(WriteBlock({1, 0, 0, 0}), 1);
    EXPECT_EQ(ReadSlot0(0, 4), (Bytes{0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(ReadSlot0(0, 4), (Bytes{0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(ReadSlot0(0, 4), (Bytes{0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(ReadSlot0(4, 144).at(0), 0x06);
    EXPECT_TRUE(ViolationKinds().empty());
}

// Request 16 has no reply, so the exchange is over with the ready header. A read at offset 4 after
// it is recorded as a violation of the protocol.
TEST_F(ExchangeTest, CodeWithoutReplyIsDoneWhenTheHeaderIsReady) {
    Exchange(16, {}, 0);
    ReadSlot0(4, 4);
    EXPECT_EQ(ViolationKinds(), std::vector<int32_t>{KT316EMU_VIOLATION_UNEXPECTED_READ});
}

// Request 43 reads USR3PROF, 48 writes the 60-byte block at image offset 504 and 47 reads it back.
// Requests 64 and 65 do the same for the error log, which is kept outside the parameter image.
TEST_F(ExchangeTest, ParameterBlocksAndErrorLogAreHeld) {
    // USR3PROF carries the machine ID + 64 in its byte 144: 3 + 64 = 0x43.
    const Bytes usr3 = Exchange(43, {}, 168);
    ASSERT_EQ(usr3.size(), 168u);
    EXPECT_EQ(usr3[144], 0x43);

    Bytes usr5(60, 0);
    usr5[56] = 0x20;  // stocker 2 in the spindle, bits 28-31 of the word at 56
    usr5[19] = 0x7B;  // tool length of stocker 1: 123
    Exchange(48, usr5, 0);
    EXPECT_EQ(Exchange(47, {}, 60), usr5);
    uint8_t image[588];
    ASSERT_EQ(kt316emu_get_param_image(kPrinter, image), 1);
    // The block written by request 48 must appear in the image at 504, while USR3PROF at 152 keeps
    // its machine ID, so a write to one block leaves the other alone.
    EXPECT_EQ(image[504 + 56], 0x20);
    EXPECT_EQ(image[152 + 144], 0x43);

    uint8_t log[164] = {};
    log[3] = 0x01;    // entry 0, FATAL word 1
    log[160] = 0x30;  // the log starts at entry 3
    ASSERT_EQ(kt316emu_set_error_log(kPrinter, log), 1);
    const Bytes read = Exchange(64, {}, 164);
    EXPECT_EQ(read, Bytes(log, log + 164));
    // Writing a log of zeros is how the host clears it; the next read must return all 164 bytes as
    // zero.
    Exchange(65, Bytes(164, 0), 0);
    EXPECT_EQ(Exchange(64, {}, 164), Bytes(164, 0));

    Exchange(24, {}, 0);  // the machine resets its parameters
    ASSERT_EQ(kt316emu_get_param_image(kPrinter, image), 1);
    // The reset wipes the stocker word but not the machine ID, which has to survive so that the
    // host can still tell which machine it talks to.
    EXPECT_EQ(image[504 + 56], 0x00);
    EXPECT_EQ(image[152 + 144], 0x43);
    EXPECT_TRUE(ViolationKinds().empty());
}

// Request 3 does two things at once: it takes the machine from state 4 to state 6, and it stores
// its argument in the flags word. Bit 31 of a big-endian word is the top bit of its first byte, so
// byte 164 reads 0x80.
TEST_F(ExchangeTest, CommandSetRequestLeavesState4AndSetsTheFlag) {
    ASSERT_EQ(kt316emu_set_state(kPrinter, 4), 1);
    EXPECT_EQ(Le32(Status(), 0), 0x04);
    Exchange(3, Words({1}), 0);
    EXPECT_EQ(Le32(Status(), 0), 0x06);
    EXPECT_EQ(Exchange(43, {}, 168).at(164), 0x80);  // flags word bit 31: NC code
    Exchange(3, Words({0}), 0);
    EXPECT_EQ(Exchange(43, {}, 168).at(164), 0x00);
}

TEST_F(ExchangeTest, VersionsAndRequestsWithPlainReplies) {
    // The argument picks the version, 0 for boot and 1 for main. The reply is five characters
    // without a terminating zero, hence the string built from the byte range.
    const Bytes boot = Exchange(33, Words({0}), 5);
    EXPECT_EQ(std::string(boot.begin(), boot.end()), KT316EMU_BOOT_VERSION);
    const Bytes main = Exchange(33, Words({1}), 5);
    EXPECT_EQ(std::string(main.begin(), main.end()), KT316EMU_MAIN_VERSION);
    EXPECT_EQ(Exchange(63, {}, 248), Bytes(248, 0));
    EXPECT_EQ(Exchange(66, Words({1}), 8), Bytes(8, 0));
    EXPECT_TRUE(ViolationKinds().empty());
}

// Six detail words make three entries of two words each, and it is the entry count, 3, that is set
// here and reported at byte 142 of the status. Request 32 fetches the 24 detail bytes.
TEST_F(ExchangeTest, FirmwareErrorWithDetailUntilCleared) {
    const int32_t detail[6] = {static_cast<int32_t>(0x80000001u), 0x0002, 0, 0x0010, 5, 6};
    ASSERT_EQ(kt316emu_set_firm_error(kPrinter, static_cast<int32_t>(0x80000004u), detail, 3), 1);
    const Bytes reply = Status();
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 8),
              (Bytes{0x09, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x80}));
    EXPECT_EQ(Bytes(reply.begin() + 142, reply.end()), (Bytes{0x03, 0x00}));
    EXPECT_EQ(Exchange(32, {}, 24),
              (Bytes{0x01, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x10, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00}));
    // Request 2 clears the error: the state goes back from 9 to 6 and the error word at byte 4 to
    // zero.
    Exchange(2, {}, 0);
    const Bytes cleared = Status();
    EXPECT_EQ(Le32(cleared, 0), 0x06);
    EXPECT_EQ(Le32(cleared, 4), 0);
}

// Reporting the events consumes them: 0x10200 shows up little-endian as 00 02 01 00 in the first
// status, and the second one reads zero.
TEST_F(ExchangeTest, PanelEventsAreReportedOnce) {
    ASSERT_EQ(kt316emu_add_panel_events(kPrinter, 0x10200), 1);
    const Bytes first = Status();
    EXPECT_EQ(Bytes(first.begin() + 90, first.begin() + 94), (Bytes{0x00, 0x02, 0x01, 0x00}));
    EXPECT_EQ(Le32(Status(), 90), 0);
}

// The host tells the modes apart by a plain 20-byte read at offset 0 with no request before it. A
// reply that starts with FF FF means update mode.
TEST_F(ExchangeTest, BootProbeTellsNormalFromUpdateMode) {
    const Bytes normal = ReadSlot0(0, 20);
    ASSERT_EQ(normal.size(), 20u);
    EXPECT_FALSE(normal[0] == 0xFF && normal[1] == 0xFF);

    ASSERT_EQ(kt316emu_add_printer("KT-316 (USB002)", 0, KT316EMU_MODE_UPDATE), 1);
    ASSERT_EQ(OpenPrinter("KT-316 (USB002)"), 1);
    const Bytes boot = ReadSlot0(0, 20);
    Bytes expected = {0xFF, 0xFF, 0x01, 0x00};
    // One is taken off the end to leave out the terminating zero of the text; the resize then
    // brings the reply to exactly 20 bytes.
    expected.insert(expected.end(), std::begin(KT316EMU_BOOT_TEXT),
                    std::end(KT316EMU_BOOT_TEXT) - 1);
    expected.resize(20, 0x00);
    EXPECT_EQ(boot, expected);
    EXPECT_TRUE(ViolationKinds().empty());
    // In update mode the machine takes no slot requests, so even the first data block counts as a
    // violation.
    WriteBlock({0, 0, 0, 0});
    EXPECT_EQ(ViolationKinds(), std::vector<int32_t>{KT316EMU_VIOLATION_UPDATE_MODE_REQUEST});
}

// Both addresses must match, because the device calls go through the loaded pointers and the
// control calls through the linked library. Two copies would each have their own emulator, and
// set-up done in one would not reach the other.
TEST_F(ExchangeTest, TheLibraryLoadedByPathIsTheLinkedOne) {
    EXPECT_EQ(reinterpret_cast<void*>(dev.open), reinterpret_cast<void*>(&Open));
}

}  // namespace
}  // namespace kt316emu_test
