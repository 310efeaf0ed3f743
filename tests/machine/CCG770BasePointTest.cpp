/*
 * Checks how setting a work origin changes the emulated machine's parameter image and the settings
 * kept beside it. The helpers read and write four origin words straight in the image, so a test
 * can prepare the machine and compare it afterwards without going through the code under test. The
 * tests cover origins given by value and origins taken from the current position.
 */
#include <array>

#include <gtest/gtest.h>

#include "tests/machine/MachineTestSupport.h"

namespace {

using Image = std::array<std::uint8_t, 588>;
using Words = std::array<std::int32_t, 4>;

// Byte offset of USR3PROF in the image; its words are 4 bytes each, so word 8 starts at 152 + 32 =
// 184.
constexpr std::size_t kUsr3 = 152;

Words OriginWords(const char* printer, std::size_t firstWord) {
    Image image{};
    kt316emu_get_param_image(printer, image.data());
    Words w{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = kUsr3 + 4 * (firstWord + i);
        // The image is big-endian: bytes FF FF FD C9 give -567.
        w[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(image[at]) << 24 |
                                         static_cast<std::uint32_t>(image[at + 1]) << 16 |
                                         static_cast<std::uint32_t>(image[at + 2]) << 8 |
                                         image[at + 3]);
    }
    return w;
}

void SetOriginWords(const char* printer, std::size_t firstWord, const Words& w) {
    Image image{};
    // The whole image is written back below, so it is read first to keep every byte outside the
    // four words.
    kt316emu_get_param_image(printer, image.data());
    for (std::size_t i = 0; i < 4; ++i) {
        const auto v = static_cast<std::uint32_t>(w[i]);
        for (std::size_t b = 0; b < 4; ++b) {
            image[kUsr3 + 4 * (firstWord + i) + b] = static_cast<std::uint8_t>(v >> (24 - 8 * b));
        }
    }
    kt316emu_set_param_image(printer, image.data());
}

// One coordinate system's origin on the machine: its first word in USR3PROF, the words before,
// and the value the operator gives one axis with the word the machine must then hold.
struct OriginCase {
    int coordSys;
    std::size_t firstWord;
    Words before;
    // Bits 1, 2, 4 and 8 pick the first to the fourth word.
    int flags;
    double value;
    Words after;
};

class BasePointTest : public EmulatorMachineTest {};

// The values request carries all four axes and no mask: only the flagged axis may change.
TEST_F(BasePointTest, OneAxisSetByValueLeavesTheOtherAxesOnTheMachine) {
    // The scale differs by system: -7.5 becomes -750 in system 1 but -7500 in system 3. The 4.35
    // row needs rounding, as 4.35 * 100 falls just below 435 in a double and would be cut to 434.
    const OriginCase cases[] = {
        {1, 4, {1234, -567, -890, 4500}, 4, -7.5, {1234, -567, -750, 4500}},
        {1, 4, {1234, -567, -890, 4500}, 1, 4.35, {435, -567, -890, 4500}},
        {3, 8, {1000, 2000, -3000, 4500}, 4, -7.5, {1000, 2000, -7500, 4500}},
        {2, 32, {4349, -1, 29, -12340}, 2, 0.005, {4349, 5, 29, -12340}},
        {8, 28, {1, 2, 3, 4}, 8, -45.5, {1, 2, 3, -45500}},
    };
    for (const OriginCase& c : cases) {
        SetOriginWords(Printer(), c.firstWord, c.before);
        // The words went into the image behind the machine object's back; without this reload it
        // could send old values for the unflagged axes.
        ASSERT_EQ(m_machine.ReloadParameters(2), 0);
        const double v = c.value;
        // Every axis gets the same value, so one that ignores its flag shows up as a changed word.
        EXPECT_EQ(m_machine.SetBasePointValues(c.coordSys, c.flags, v, v, v, v, 0.0, 0.0), 0);
        EXPECT_EQ(OriginWords(Printer(), c.firstWord), c.after)
            << "system " << c.coordSys << " flags " << c.flags;
    }
}

TEST_F(BasePointTest, TheStoredBasePointFollowsOnlyTheFlaggedValues) {
    m_settings.vaBasePointXYZ[2] = {1.0, 2.0, 3.0};
    m_settings.vaBasePointABC[2] = {4.0, 5.0, 6.0};
    // Flag 16 is the second ABC value: it changes in the settings, but the request below holds
    // only X, Y, Z, A and the system's index, 3 - 1 = 2.
    EXPECT_EQ(m_machine.SetBasePointValues(3, 4 | 16, 7.0, 7.0, 7.0, 7.0, 7.0, 7.0), 0);
    EXPECT_EQ(m_settings.vaBasePointXYZ[2], (Triple{1.0, 2.0, 7.0}));
    EXPECT_EQ(m_settings.vaBasePointABC[2], (Triple{4.0, 7.0, 6.0}));
    EXPECT_EQ(LastPayload(26), LeWords({1000, 2000, 7000, 400, 2}));
    // Clears the request above, so the final check sees only the next two calls: no flags succeeds
    // and system 12 gives 8, both without a request.
    kt316emu_clear_records();
    EXPECT_EQ(m_machine.SetBasePointValues(3, 0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0), 0);
    EXPECT_EQ(m_machine.SetBasePointValues(12, 1, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0), 8);
    EXPECT_TRUE(RequestCodes().empty());
}

// The machine takes its position as the origin of the flagged axes; the settings follow.
TEST_F(BasePointTest, BasePointHereReloadsTheMachinesOrigin) {
    const std::int32_t at[4] = {12340, 5000, -2500, 900};
    ASSERT_EQ(kt316emu_set_position(Printer(), at), 1);
    EXPECT_EQ(m_machine.SetBasePointHere(3, 1 | 4), 0);
    EXPECT_EQ(LastPayload(25), LeWords({5, 2}));
    // Y and A stood at 5000 and 900 but were not flagged, so their origin words stay 0.
    EXPECT_EQ(OriginWords(Printer(), 8), (Words{12340, 0, -2500, 0}));
    EXPECT_NEAR(m_settings.vaBasePointXYZ[2][0], 12.34, 1e-9);
    EXPECT_NEAR(m_settings.vaBasePointXYZ[2][2], -2.5, 1e-9);
    EXPECT_EQ(m_machine.HasWorkOffsets(), 0);
}

}  // namespace
