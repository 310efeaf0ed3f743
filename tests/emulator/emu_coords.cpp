/*
 * Converts positions between machine counts and the coordinate system chosen by a mode code, using
 * origins stored as big-endian words in the machine's parameter image. Both conversions build a
 * frame of origin and scale from the current parameters on each call, so a changed origin takes
 * effect at once. The setters write single origin words back into the same image.
 */
#include "emu_coords.h"

#include "emu_bytes.h"

namespace kt316emu {
namespace {

constexpr size_t kUsr3Offset = 152;
constexpr size_t kNativeOriginWord = 4;
constexpr size_t kG54OriginWord = 8;
constexpr size_t kExofsWord = 32;
// Native user coordinates count X, Y and Z in tens of machine counts; the native origin is
// stored in those units too.
constexpr int64_t kNativeScale = 10;

// A machine position is the system position times scale plus origin. The defaults make any mode
// code without a system plain machine coordinates.
struct Frame {
    std::array<int64_t, 4> origin{};  // machine counts
    std::array<int64_t, 4> scale{1, 1, 1, 1};
};

std::array<int64_t, 4> Usr3Point(const Machine& m, size_t firstWord) {
    std::array<int64_t, 4> p{};
    for (size_t i = 0; i < p.size(); ++i) {
        // The cast to a signed 32-bit value keeps negative origins negative; the wider element
        // type leaves room for scaling and adding.
        p[i] = static_cast<int32_t>(GetBE32(&m.params[kUsr3Offset + 4 * (firstWord + i)]));
    }
    return p;
}

Frame FrameOf(const Machine& m, uint32_t modeCode) {
    Frame f;
    if (modeCode == 1) {
        f.origin = Usr3Point(m, kNativeOriginWord);
        for (size_t i = 0; i < 3; ++i) {
            f.origin[i] *= kNativeScale;
            f.scale[i] = kNativeScale;
        }
    } else if (modeCode >= 2 && modeCode <= 8) {
        // G54 to G59 lie relative to the common offset EXOFS.
        f.origin = Usr3Point(m, kExofsWord);
        // Mode 8 is EXOFS alone. Mode 3 adds the four words starting at 12.
        if (modeCode <= 7) {
            const auto g = Usr3Point(m, kG54OriginWord + 4 * (modeCode - 2));
            for (size_t i = 0; i < g.size(); ++i)
                f.origin[i] += g[i];
        }
    }
    return f;
}

// The first origin word of the system of a mode code; 0 when it has none.
size_t OriginWord(uint32_t modeCode) {
    if (modeCode == 1)
        return kNativeOriginWord;
    if (modeCode >= 2 && modeCode <= 7)
        return kG54OriginWord + 4 * (modeCode - 2);
    if (modeCode == 8)
        return kExofsWord;
    return 0;
}

}  // namespace

void SetOriginWord(Machine& m, uint32_t modeCode, size_t axis, int32_t word) {
    const size_t first = OriginWord(modeCode);
    if (first == 0 || axis >= 4)
        return;
    PutBE32(&m.params[kUsr3Offset + 4 * (first + axis)], static_cast<uint32_t>(word));
}

// Makes the given machine position the zero of the system on one axis. With EXOFS at 1000,
// position 5000 stores 4000 for G54.
void SetOriginAt(Machine& m, uint32_t modeCode, size_t axis, int32_t position) {
    int64_t word = position;
    if (modeCode == 1 && axis < 3) {
        word /= kNativeScale;
    } else if (modeCode >= 2 && modeCode <= 7) {
        word -= Usr3Point(m, kExofsWord)[axis];
    }
    SetOriginWord(m, modeCode, axis, static_cast<int32_t>(word));
}

Counts ToSystem(const Machine& m, uint32_t modeCode, const Counts& machine) {
    const Frame f = FrameOf(m, modeCode);
    Counts c{};
    for (size_t i = 0; i < c.size(); ++i) {
        // Division drops the remainder: with a native origin of 0, 12345 becomes 1234, which
        // ToMachine turns into 12340.
        c[i] = static_cast<int32_t>((machine[i] - f.origin[i]) / f.scale[i]);
    }
    return c;
}

Counts ToMachine(const Machine& m, uint32_t modeCode, const Counts& target) {
    const Frame f = FrameOf(m, modeCode);
    Counts c{};
    for (size_t i = 0; i < c.size(); ++i) {
        c[i] = static_cast<int32_t>(target[i] * f.scale[i] + f.origin[i]);
    }
    return c;
}

}  // namespace kt316emu
