// One NC block as the reader leaves it: the word values, a presence flag per word, one code
// byte per modal group and the M flags. Lengths are thousandths of a millimetre, angles
// thousandths of a degree.
#pragma once

#include <array>
#include <cstdint>

namespace tolvex {

// The words that carry a presence flag, in the record's order.
enum NcWord : uint8_t {
    kWordA,
    kWordB,
    kWordC,
    kWordD,
    kWordF,
    kWordH,
    kWordI,
    kWordJ,
    kWordK,
    kWordL,
    kWordM,
    kWordP,
    kWordR,
    kWordS,
    kWordT,
    kWordX,
    kWordY,
    kWordZ,
    kWordDwellX,  // X after G04
    kWordAltX,    // X, Y, Z after G10, G28, G51, G92; X, Y after G39
    kWordAltY,
    kWordAltZ,
    kWordRealP,  // P after G51
    kWordG10R,
    kWordCycleQ,
    kWordCycleK,
    kWordG39I,
    kWordG39J,
    kWordAltA,  // A after G10 or G92
    kWordCount,
};

// Modal groups, in the record's order; a group byte of 0 means no code of it in the block.
enum NcGroup : uint8_t {
    kGroupNonModal,
    kGroupMotion,  // holds the G number + 1
    kGroupPlane,
    kGroupDistance,
    kGroupUnits,
    kGroupCompensation,
    kGroupLengthOffset,
    kGroupCannedCycle,
    kGroupReturnLevel,
    kGroupScaling,
    kGroupWorkOffset,
};
inline constexpr int kNcGroupBytes = 20;

// Motion group codes (G number + 1).
inline constexpr uint8_t kMotionG00 = 1;
inline constexpr uint8_t kMotionG01 = 2;
inline constexpr uint8_t kMotionG02 = 3;
inline constexpr uint8_t kMotionG03 = 4;

enum NcMFlag : uint8_t {
    kMFlagStop,          // M00
    kMFlagOptionalStop,  // M01
    kMFlagProgramEnd,    // M02
    kMFlagSpindleOn,     // M03
    kMFlagSpindleOff,    // M05
    kMFlagToolChange,    // M06
    kMFlagAux12,         // M12 to M17
    kMFlagAux13,
    kMFlagAux14,
    kMFlagAux15,
    kMFlagAux16,
    kMFlagAux17,
    kMFlagEndRewind,      // M30
    kMFlagSubprogram,     // M98
    kMFlagSubprogramEnd,  // M99
    kMFlagCount,
};

struct nc_block {
    float a = 0, b = 0, c = 0;
    uint8_t d = 0;
    float f = 0;  // millimetres per minute
    int32_t h = 0;
    float i = 0, j = 0, k = 0;
    int32_t l = 0;
    int32_t p = 0;
    float r = 0;
    int32_t s = 0;
    float x = 0, y = 0, z = 0;
    float dwell_x = 0;
    float alt_x = 0, alt_y = 0, alt_z = 0;
    float real_p = 0;
    float g10_r = 0;
    float cycle_q = 0;
    int32_t cycle_k = 0;
    float g39_i = 0, g39_j = 0;
    float alt_a = 0;
    std::array<int32_t, kMFlagCount> m_flags{};
    std::array<uint8_t, kNcGroupBytes> modal{};
    std::array<uint8_t, kWordCount> present{};
    // An error was recorded while the block was read: it moves nothing.
    bool refused = false;

    bool has(NcWord word) const { return present[word] != 0; }
    uint8_t code(NcGroup group) const { return modal[group]; }
    bool m_flag(NcMFlag flag) const { return m_flags[flag] != 0; }
};

}  // namespace tolvex
