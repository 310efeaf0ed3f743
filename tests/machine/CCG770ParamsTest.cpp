/*
 * Checks how machine settings travel between a MachineParam, the decoded ParameterImage blocks and
 * the 588-byte image held by the emulated machine, and how the machine's error log is unrolled.
 * The tests on the emulator plant raw bytes directly, run a reload, save or transfer on the
 * machine object, then read the raw bytes back. The program learns of planted bytes through a
 * reload, so the order of planting, reloading and saving matters. Tests of refused writes clear
 * faults and request records first, so that what they count belongs to the save alone.
 */
#include <array>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "machine/ParameterImage.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

using Image = std::array<std::uint8_t, 588>;

// The blocks lie back to back: 152 + 168 = 320, 320 + 184 = 504, and 84 bytes remain up to 588. A
// block that changes size moves every offset after it.
constexpr std::size_t kUsr3 = 152;
constexpr std::size_t kUsr4 = 320;
constexpr std::size_t kUsr5 = 504;
// A write code left out of this list would go uncounted in the tests that expect no writes.
constexpr int kParameterWrites[] = {42, 44, 46, 48, 71};

std::int32_t GetBE32(const Image& image, std::size_t at) {
    // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more, as in
    // 0xD8000005, does not fit a signed int once moved up by 24 bits.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(image[at]) << 24 |
                                     static_cast<std::uint32_t>(image[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(image[at + 2]) << 8 |
                                     image[at + 3]);
}

void PutBE32(Image& image, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        image[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}

std::int16_t GetBE16(const Image& image, std::size_t at) {
    // The narrowing cast restores the sign: bytes 0xEF 0x02 make 61186 as an int and -4350 in 16
    // bits.
    return static_cast<std::int16_t>(image[at] << 8 | image[at + 1]);
}

class ParamsTest : public EmulatorMachineTest {
protected:
    Image MachineImage() const {
        Image image{};
        kt316emu_get_param_image(Printer(), image.data());
        return image;
    }

    void SetMachineImage(const Image& image) const {
        // A failed ASSERT returns from this helper only, so the calling test would still go on.
        ASSERT_EQ(kt316emu_set_param_image(Printer(), image.data()), 1);
    }

    int CountParameterWrites() const {
        int n = 0;
        for (const int code : kParameterWrites) {
            n += CountRequests(code);
        }
        return n;
    }
};

// Every block's fields cover its bytes exactly, in order: what is decoded encodes back to the
// same bytes.
TEST(ParameterImageTest, EveryBlockDecodesAndEncodesEachByteInItsPlace) {
    // The fixed seed gives the same bytes on each run, so a failing block can be reproduced.
    std::mt19937 random(316);
    for (std::size_t b = 0; b < ParameterImage::kBlocks; ++b) {
        const auto block = static_cast<ParameterImage::Block>(b);
        const std::size_t size = ParameterImage::LayoutOf(block).size;
        std::vector<std::uint8_t> bytes(size);
        for (std::uint8_t& byte : bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        ParameterImage image;
        image.Decode(block, bytes.data());
        // One extra byte with a known pattern stands behind the block; it changes if Encode writes
        // past the block's size.
        std::vector<std::uint8_t> encoded(size + 1, 0xA5);
        image.Encode(block, encoded.data());
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), encoded.begin())) << "block " << b;
        EXPECT_EQ(encoded[size], 0xA5) << "block " << b;
    }
}

TEST(ParameterImageTest, FieldsAreBigEndianAtTheirOffsets) {
    std::vector<std::uint8_t> usr3(168, 0);
    usr3[144] = 67;
    usr3[160] = 0xFE;  // -4.35 mm in thousandths: 0xFEFE
    usr3[161] = 0xFE;
    usr3[164] = 0x80;
    usr3[16] = 0x00;
    usr3[17] = 0x00;
    usr3[18] = 0x04;
    usr3[19] = 0xD2;
    ParameterImage image;
    image.Decode(ParameterImage::kUsr3Prof, usr3.data());
    EXPECT_EQ(image.usr3.bytes[0], 67);
    // 0xFEFE is 65278 unsigned, and 65278 - 65536 = -258.
    EXPECT_EQ(image.usr3.values[0], -258);
    EXPECT_EQ(image.usr3.flags, static_cast<std::int32_t>(0x80000000u));
    // Word 4 starts at byte 16, and 0x04D2 is 1234.
    EXPECT_EQ(image.usr3.words[4], 1234);
}

// Settings to the machine and back: every mapped field returns as it was written, values that
// a truncating conversion would move by a count included; unmapped fields stay the machine's.
TEST_F(ParamsTest, SettingsRoundTripThroughTheMachinesImage) {
    Image before = MachineImage();
    PutBE32(before, kUsr4 + 4 * 40, 0x12345678);
    // These low bits must survive the save, although the settings below change the high bits of
    // the same word.
    PutBE32(before, kUsr3 + 164, 0x00000005);
    PutBE32(before, kUsr5 + 56, 0x0ABCDEF0);
    PutBE32(before, 4 * 10, 777);
    SetMachineImage(before);
    // Without this reload the program's copy would predate the planted words, and the save below
    // could not be expected to keep them.
    ASSERT_EQ(m_machine.ReloadParameters(3), 0);

    MachineParam written = m_settings;
    written.vCompXYZ = {1.0035, 0.9995, 1.0002};
    written.vCompABC[0] = 1.0035;
    for (int n = 1; n <= 8; ++n) {
        // Base point 1 is kept in hundredths, where 4.35 * 100 comes to 434.99999999999994 in
        // doubles. Cut off, that is 434, or 4.34 mm, which misses the half-step tolerance of 0.005
        // used below.
        written.vaBasePointXYZ[n - 1] = {4.35 * n, -1.15 * n, -0.29 * n};
        written.vaBasePointABC[n - 1][0] = 12.345 * n;
    }
    written.nMachineID = 3;
    written.dZ0SensorHeight = -4.35;
    written.dAccel = 0.29;
    written.dwCommandSet = 1;
    written.bPauseOnClip = 1;
    written.bTableTypeCast = 0;
    written.bHandyPanelJapanese = 1;
    written.bKillSpindle = 1;
    written.dMaterialLength = 4.35;
    written.bExpandCuttingArea = 1;
    for (std::size_t i = 0; i < 4; ++i) {
        written.toolComp[i].dLength = 4.35 + 1.1 * static_cast<double>(i);
    }
    m_settings = written;
    ASSERT_EQ(m_machine.SaveParamsToMachine(&m_settings), 0);

    const Image after = MachineImage();
    EXPECT_EQ(GetBE32(after, kUsr4 + 4 * 40), 0x12345678);
    // 0xD8 sets bits 31, 30, 28 and 27 from the settings; the planted 5 stays in the low bits.
    EXPECT_EQ(GetBE32(after, kUsr3 + 164), static_cast<std::int32_t>(0xD8000005u));
    EXPECT_EQ(GetBE32(after, kUsr5 + 56), 0x0ABCDEF0);
    EXPECT_EQ(GetBE32(after, 4 * 10), 777);
    EXPECT_EQ(GetBE32(after, kUsr5 + 16), 4350);
    EXPECT_EQ(GetBE16(after, kUsr3 + 160), -4350);
    // Compensation factors are stored as millionths away from 1: (1.0035 - 1) * 1000000 = 3500.
    EXPECT_EQ(GetBE32(after, kUsr3 + 0), 3500);
    EXPECT_EQ(after[kUsr3 + 144], 67);

    // Wiping the settings first means that the values compared below can only come from the
    // reload.
    m_settings = MachineParam{};
    ASSERT_EQ(m_machine.ReloadParameters(3), 0);
    const MachineParam& read = m_settings;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(read.vCompXYZ[i], written.vCompXYZ[i], 1e-9) << i;
    }
    EXPECT_NEAR(read.vCompABC[0], written.vCompABC[0], 1e-9);
    for (std::size_t n = 0; n < 8; ++n) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The native origin keeps hundredths of a millimetre.
            const double step = n == 0 ? 0.01 : 0.001;
            EXPECT_NEAR(read.vaBasePointXYZ[n][i], written.vaBasePointXYZ[n][i], step / 2)
                << "base point " << n + 1 << " axis " << i;
        }
        EXPECT_NEAR(read.vaBasePointABC[n][0], written.vaBasePointABC[n][0], 1e-9) << n + 1;
    }
    EXPECT_EQ(read.nMachineID, 3);
    EXPECT_NEAR(read.dZ0SensorHeight, -4.35, 1e-9);
    EXPECT_NEAR(read.dAccel, 0.29, 1e-9);
    EXPECT_EQ(read.dwCommandSet, 1);
    EXPECT_EQ(read.bPauseOnClip, 1);
    EXPECT_EQ(read.bTableTypeCast, 0);
    EXPECT_EQ(read.bHandyPanelJapanese, 1);
    EXPECT_EQ(read.bKillSpindle, 1);
    EXPECT_NEAR(read.dMaterialLength, 4.35, 1e-9);
    EXPECT_EQ(read.bExpandCuttingArea, 1);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(read.toolComp[i].dLength, written.toolComp[i].dLength, 1e-9) << i;
    }
    EXPECT_EQ(m_machine.GetCurrentTool(), 0);
}

// Values too large for their field stop at its limit instead of wrapping. 50.0 mm is 50000
// thousandths, which would wrap to -15536 but is held at 32767.
TEST_F(ParamsTest, SixteenBitFieldsAreHeldInRangeAndLogged) {
    m_settings.dZ0SensorHeight = 50.0;
    m_settings.dAccel = -40.0;
    ASSERT_EQ(m_machine.SaveParamsToMachine(&m_settings), 0);
    const Image after = MachineImage();
    EXPECT_EQ(GetBE16(after, kUsr3 + 160), 32767);
    EXPECT_EQ(GetBE16(after, kUsr3 + 162), -32768);
    EXPECT_EQ(m_log.Count(QStringLiteral("@ CCG770::SaveParamsToMachine:dZ0SensorHeight held at "
                                         "32767")),
              1);
}

TEST_F(ParamsTest, FactoryBlocksGoBackAsTheMachineHoldsThem) {
    Image image = MachineImage();
    PutBE32(image, 0, -500);
    // The word counts seconds: 25325 splits into 7 whole hours and a rest of 125 seconds, the two
    // values expected after the reload.
    PutBE32(image, 4 * 23, 7 * 3600 + 125);
    SetMachineImage(image);
    // These differ from the machine's values on purpose. If SaveAll wrote this factor, the first
    // word would become 500000 instead of staying at -500.
    m_settings.vBaseCompXYZ = {1.5, 1.5, 1.5};
    m_settings.bUseATC = 1;
    ASSERT_EQ(m_machine.SaveAll(&m_settings), 0);
    EXPECT_EQ(GetBE32(MachineImage(), 0), -500);

    ASSERT_EQ(m_machine.ReloadParameters(1), 0);
    EXPECT_NEAR(m_settings.vBaseCompXYZ[0], 0.9995, 1e-12);
    EXPECT_EQ(m_settings.ulSpindleRevHour, 7u);
    EXPECT_EQ(m_settings.ulSpindleRevSec, 125u);
}

// The machine changed its parameters, then the reload of USR4PROF failed: the copy the program
// holds is not the machine's, so a save writes nothing and fails.
TEST_F(ParamsTest, AFailedBlockReadLeavesTheMachinesImageUntouched) {
    Image changed = MachineImage();
    PutBE32(changed, kUsr4 + 4 * 44, 5000);
    SetMachineImage(changed);
    // Only the reply to request 45 fails, so the reload breaks at that block.
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_REPLY_FAILS, 45), 1);
    EXPECT_EQ(m_machine.ReloadParameters(2), 8);
    // The fault is lifted before saving, so the refusal must come from what the program remembers
    // of the failed read, not from a new failure.
    ASSERT_EQ(kt316emu_clear_faults(Printer()), 1);
    kt316emu_clear_records();

    m_settings.dMaterialLength = 9.0;
    EXPECT_EQ(m_machine.SaveParamsToMachine(&m_settings), 8);
    EXPECT_EQ(m_machine.SaveAll(&m_settings), 8);

    EXPECT_EQ(CountParameterWrites(), 0);
    EXPECT_EQ(MachineImage(), changed);
}

// A machine object whose first read of USR5PROF failed has never known the block.
TEST_F(ParamsTest, ABlockNeverReadSinceConnectingIsNeverWritten) {
    // The fault has to be in place before Initialize, which still returns 0 although this block
    // could not be read.
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_REPLY_FAILS, 47), 1);
    TestMachine fresh;
    MachineParam settings;
    MachineStatus status;
    ASSERT_EQ(fresh.Initialize(QString::fromStdString(m_printer), &m_profile, &settings, &status,
                               &m_devIo),
              0);
    ASSERT_EQ(kt316emu_clear_faults(Printer()), 1);
    const Image before = MachineImage();
    kt316emu_clear_records();

    // A changed value gives the save something to write, so a count of zero is a real refusal.
    settings.toolComp[0].dLength = 12.5;
    EXPECT_EQ(fresh.SaveParamsToMachine(&settings), 8);

    EXPECT_EQ(CountParameterWrites(), 0);
    EXPECT_EQ(MachineImage(), before);
    fresh.Finalize2();
}

TEST_F(ParamsTest, TransferHandsOutAndTakesTheRawImage) {
    Image image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        // The low byte of i * 13 + 1 repeats only after 256 steps, so bytes shifted or swapped
        // between neighbours would show.
        image[i] = static_cast<std::uint8_t>(i * 13 + 1);
    }
    SetMachineImage(image);
    // Handing out the image also sets the byte after it to 0, so a caller's buffer needs 589 bytes
    // although the reported size is 588.
    std::array<std::uint8_t, 589> raw{};
    raw[588] = 0xFF;
    int size = 0;
    ASSERT_EQ(m_machine.TransferParamImage(raw.data(), size, 0), 1);
    EXPECT_EQ(size, 588);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), raw.begin()));
    EXPECT_EQ(raw[588], 0);

    Image other{};
    other.fill(0x5A);
    std::copy(other.begin(), other.end(), raw.begin());
    ASSERT_EQ(m_machine.TransferParamImage(raw.data(), size, 1), 1);
    EXPECT_EQ(MachineImage(), other);
    kt316emu_clear_records();
    // The last argument picks the direction, 0 to hand out and 1 to take; 2 is refused before any
    // request is sent.
    EXPECT_EQ(m_machine.TransferParamImage(raw.data(), size, 2), 0);
    EXPECT_TRUE(RequestCodes().empty());
}

// The log starts at the entry the position word names and goes once around; empty entries
// come last as zeros.
TEST_F(ParamsTest, ErrorLogIsReadFromItsStartEntry) {
    std::array<std::uint8_t, 164> log{};
    // Stores a word big-endian at byte 4 * word. Eight entries of five words fill words 0 to 39,
    // and the position word 40 takes the last four bytes of the 164.
    const auto put = [&log](std::size_t word, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            log[4 * word + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
        }
    };
    for (std::uint32_t w = 0; w < 5; ++w) {
        put(3 * 5 + w, 0x300 + w);
        put(5 * 5 + w, 0x500 + w);
        put(1 * 5 + w, 0x100 + w);
    }
    // The leading hex digit names entry 3. Going round from there meets 3, 5 and then 1, with the
    // empty entries in between moved to the end.
    put(40, 0x30000000u);
    ASSERT_EQ(kt316emu_set_error_log(Printer(), log.data()), 1);

    struct Case {
        int capacity;
        int result;
        std::vector<int> words;
    };
    const std::vector<int> entries = {0x300, 0x301, 0x302, 0x303, 0x304, 0x500, 0x501, 0x502,
                                      0x503, 0x504, 0x100, 0x101, 0x102, 0x103, 0x104};
    std::vector<int> full = entries;
    full.resize(40, 0);
    // The result is one less than the number of words filled: 39 for 40, and 6 for a capacity of
    // 7, which cuts the second entry after two words.
    const Case cases[] = {{40, 39, full},
                          {7, 6, std::vector<int>(entries.begin(), entries.begin() + 7)}};
    for (const Case& c : cases) {
        // Starting from -1 shows that the zeros for empty entries are really written.
        std::vector<int> out(40, -1);
        int count = 0;
        int perEntry = 0;
        EXPECT_EQ(m_machine.ReadErrorLog(out.data(), count, perEntry, c.capacity), c.result);
        out.resize(static_cast<std::size_t>(c.capacity));
        EXPECT_EQ(out, c.words) << c.capacity;
        EXPECT_EQ(count, 8);
        EXPECT_EQ(perEntry, 5);
    }
}

}  // namespace
