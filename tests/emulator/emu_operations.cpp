/*
 * Carries out the requests that move the tool, change tools, set origins or store single
 * parameters. The handlers are reached through the request table, read their arguments with r.Word
 * and leave the reply untouched. Motion goes through StartMove, while stored values land
 * big-endian in m.params, the same image the block requests read and write.
 */
#include "emu_operations.h"

#include "emu_bytes.h"
#include "emu_status.h"

namespace kt316emu {
namespace {

// Blocks of the parameter image.
constexpr size_t kUsr3 = 152;
// These bases must equal the offsets in kParamBlocks of emu_requests.cpp, or a block read would
// not return what is stored here.
constexpr size_t kUsr4 = 320;
constexpr size_t kUsr5 = 504;

constexpr size_t kScaleWord = 0;       // USR3PROF words 0-2
constexpr size_t kAcceleration = 162;  // USR3PROF, 16 bits
constexpr size_t kFlags = 164;         // USR3PROF
constexpr size_t kWorkpieceWord = 44;  // USR4PROF
constexpr size_t kToolLengthWord = 4;  // USR5PROF words 4-7, stockers 1-4
constexpr size_t kSpindleTool = 56;    // USR5PROF, bits 28-31
constexpr uint32_t kCommandSetBit = 1u << 31;

constexpr uint32_t kStateToolHeld = 3;
constexpr int32_t kStockers = 4;
constexpr int32_t kLastRotationStep = 128;
constexpr uint16_t kMagazineOpenBit = 1u << 1;  // port word 8
constexpr uint16_t kSensorFineBit = 1u << 8;    // port word 4
// The values request's A is in 0.01 degree; the machine counts 0.001 degree.
constexpr int32_t kAValueToCounts = 10;

uint32_t Word(const Machine& m, size_t at) {
    return GetBE32(&m.params[at]);
}

void SetWord(Machine& m, size_t at, uint32_t value) {
    PutBE32(&m.params[at], value);
}

// Counts in 32-bit words from the block's start: word 5 of USR5PROF is 504 + 4 * 5 = byte 524.
size_t WordAt(size_t block, size_t word) {
    return block + 4 * word;
}

void SetSpindleTool(Machine& m, int32_t stocker) {
    const size_t at = kUsr5 + kSpindleTool;
    // The stocker replaces the top four bits and the lower 28 stay: stocker 2 puts in 0x20000000,
    // and 0 leaves the field empty.
    SetWord(m, at, (Word(m, at) & 0x0FFFFFFFu) | static_cast<uint32_t>(stocker) << 28);
}

bool SensorFine(const Machine& m) {
    return (m.ports[4] & kSensorFineBit) != 0;
}

// The machine busy where the tool stands for the motion steps.
void MoveInPlace(Machine& m) {
    StartMove(m, m.position, 0);
}

uint32_t ModeOf(int32_t word) {
    return static_cast<uint32_t>(word) & 0xFF;
}

}  // namespace

void MoveToView(Emulator&, Machine& m, const Request& r, uint8_t*) {
    StartMove(m, {0, KT316EMU_VIEW_Y, 0, m.position[3]}, r.Word(0));
}

void ReturnToWork(Emulator&, Machine& m, const Request& r, uint8_t*) {
    // The target is the position Pause stored last.
    StartMove(m, m.workPosition, r.Word(0));
}

// A faulty sensor is never met: the machine does not move and changes no origin.
void ToolSensor(Emulator&, Machine& m, const Request& r, uint8_t*) {
    if (!SensorFine(m))
        return;
    StartMove(m, {m.position[0], m.position[1], KT316EMU_SENSOR_Z, m.position[3]}, 0);
    SetOriginAt(m, ModeOf(r.Word(0)), 2, KT316EMU_SENSOR_Z);
}

void RotationCenter(Emulator&, Machine& m, const Request& r, uint8_t*) {
    if (!SensorFine(m))
        return;
    MoveInPlace(m);
    // Other steps only start the move in place; the offsets change with step 128 alone.
    if (r.Word(0) == kLastRotationStep) {
        m.unitOffsets = {KT316EMU_ROTATION_CENTER_X, KT316EMU_ROTATION_CENTER_Y,
                         KT316EMU_ROTATION_CENTER_Z};
    }
}

void SelectTool(Emulator&, Machine& m, const Request& r, uint8_t*) {
    const int32_t stocker = r.Word(0);
    // Tested before anything changes, so a stocker outside 1 to 4 neither starts a move nor
    // touches the spindle tool.
    if (stocker < 1 || stocker > kStockers)
        return;
    MoveInPlace(m);
    SetSpindleTool(m, stocker);
}

void ReturnTool(Emulator&, Machine& m, const Request&, uint8_t*) {
    MoveInPlace(m);
    SetSpindleTool(m, 0);
}

void MeasureToolLengths(Emulator&, Machine& m, const Request& r, uint8_t*) {
    if (!SensorFine(m))
        return;
    MoveInPlace(m);
    for (int32_t n = 1; n <= kStockers; ++n) {
        // Bit n - 1 stands for stocker n: a mask of 5 measures stockers 1 and 3, and the others
        // keep their lengths.
        if (r.Word(0) & (1 << (n - 1))) {
            SetWord(m, WordAt(kUsr5, kToolLengthWord + n - 1),
                    static_cast<uint32_t>(KT316EMU_MEASURED_TOOL_LENGTH(n)));
        }
    }
}

void MagazineCover(Emulator&, Machine& m, const Request& r, uint8_t*) {
    if (r.Word(0) == 1) {
        m.ports[8] |= kMagazineOpenBit;
    } else {
        // Any value but 1 clears the bit. The cast brings the complement, computed as int, back to
        // the port's 16 bits.
        m.ports[8] &= static_cast<uint16_t>(~kMagazineOpenBit);
    }
    MoveInPlace(m);
}

void BasePointHere(Emulator&, Machine& m, const Request& r, uint8_t*) {
    for (size_t axis = 0; axis < m.position.size(); ++axis) {
        // Bit 0 is the first axis: a mask of 3 sets the origins of the first two at the current
        // position and leaves the other two.
        if (r.Word(0) & (1 << axis))
            SetOriginAt(m, ModeOf(r.Word(1)), axis, m.position[axis]);
    }
}

void BasePointValues(Emulator&, Machine& m, const Request& r, uint8_t*) {
    const uint32_t mode = ModeOf(r.Word(4));
    for (size_t axis = 0; axis < 3; ++axis) {
        SetOriginWord(m, mode, axis, r.Word(axis));
    }
    // 90.00 degrees arrives as 9000 and is stored as 90000 counts.
    SetOriginWord(m, mode, 3, r.Word(3) * kAValueToCounts);
}

void Acceleration(Emulator&, Machine& m, const Request& r, uint8_t*) {
    // Writes bytes 162 and 163 of the block only, since the flags word starts at 164.
    PutBE16(&m.params[kUsr3 + kAcceleration], static_cast<uint16_t>(r.Word(0)));
}

void ScaleCorrection(Emulator&, Machine& m, const Request& r, uint8_t*) {
    for (size_t i = 0; i < 3; ++i) {
        SetWord(m, WordAt(kUsr3, kScaleWord + i), static_cast<uint32_t>(r.Word(i)));
    }
}

void WorkpieceLength(Emulator&, Machine& m, const Request& r, uint8_t*) {
    SetWord(m, WordAt(kUsr4, kWorkpieceWord), static_cast<uint32_t>(r.Word(0)));
}

void StockerToolLength(Emulator&, Machine& m, const Request& r, uint8_t*) {
    const int32_t stocker = r.Word(0);
    if (stocker < 1 || stocker > kStockers)
        return;
    // Stocker 1 maps to word 4 and stocker 4 to word 7, the same words MeasureToolLengths fills.
    SetWord(m, WordAt(kUsr5, kToolLengthWord + static_cast<size_t>(stocker) - 1),
            static_cast<uint32_t>(r.Word(1)));
}

void UnclampTool(Emulator&, Machine& m, const Request&, uint8_t*) {
    MoveInPlace(m);
    SetSpindleTool(m, 0);
    // Only the held-tool state ends here; an error or a skip in progress stays as it is.
    if (m.state == kStateToolHeld)
        m.state = kStateReady;
}

void AtcHeight(Emulator&, Machine& m, const Request&, uint8_t*) {
    MoveInPlace(m);
}

void OriginAtNextCoordinate(Emulator&, Machine& m, const Request& r, uint8_t*) {
    // Keeps the four axis bits. A later request replaces the earlier one, and a mask of 0
    // withdraws it.
    m.nextOriginMask = static_cast<uint32_t>(r.Word(0)) & 0xF;
    m.nextOriginMode = ModeOf(r.Word(1));
}

void TakeNextCoordinate(Machine& m, const Counts& target) {
    for (size_t axis = 0; axis < target.size(); ++axis) {
        if (m.nextOriginMask & (1u << axis))
            SetOriginAt(m, m.nextOriginMode, axis, target[axis]);
    }
    // Cleared after use, so one request affects a single move.
    m.nextOriginMask = 0;
}

void SetCommandSetFlag(Machine& m, bool nc) {
    const size_t at = kUsr3 + kFlags;
    // Reads the word back first, so the other 31 flag bits survive.
    SetWord(m, at, nc ? Word(m, at) | kCommandSetBit : Word(m, at) & ~kCommandSetBit);
}

}  // namespace kt316emu
