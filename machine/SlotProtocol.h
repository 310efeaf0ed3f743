#ifndef MACHINE_SLOTPROTOCOL_H
#define MACHINE_SLOTPROTOCOL_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The request/reply exchange on slot 0 of the machine. One exchange: a data block (bytes 0x00,
// 0x00, the two parameter bytes, then the payload) and a command block (the code, 0x00, the
// two parameter bytes) written at value 0; the reply header read at value 0 until its first
// byte is 0x00; then, for codes that have one, the reply block read at value 4.
namespace slot {

inline constexpr std::uint32_t kSlot = 0;
inline constexpr std::uint16_t kBlockValue = 0;
inline constexpr std::uint16_t kReplyValue = 4;
inline constexpr int kBlockHeaderSize = 4;
inline constexpr int kReplyHeaderSize = 4;
inline constexpr int kMaxPayload = 1019;
// The longest reply block (request 63).
inline constexpr std::size_t kMaxReplySize = 248;

// Request codes of the machine.
enum Code : std::uint8_t {
    kStatus = 1,
    kClearError = 2,
    kCommandSet = 3,
    kPause = 5,
    kResume = 6,
    kCancel = 7,
    kSpindleOverride = 8,
    kMoveOverride = 9,
    kCutOverride = 10,
    kSpindle = 11,
    kMoveToView = 12,
    kReturnToWork = 13,
    kMove = 14,
    kJog = 15,
    kStopMovement = 16,
    kToolSensor = 17,
    kRotationCenter = 18,
    kSelectTool = 19,
    kReturnTool = 20,
    kMeasureToolLengths = 21,
    kMagazineCover = 22,
    kClearParameters = 24,
    kBasePointHere = 25,
    kBasePointValues = 26,
    kAcceleration = 27,
    kErrorDetail = 32,
    kVersion = 33,
    kRequest34 = 34,
    kScaleCorrection = 35,
    kReadFct2Prof = 41,
    kWriteFct2Prof = 42,
    kReadUsr3Prof = 43,
    kWriteUsr3Prof = 44,
    kReadUsr4Prof = 45,
    kWriteUsr4Prof = 46,
    kReadUsr5Prof = 47,
    kWriteUsr5Prof = 48,
    kWorkpieceLength = 49,
    kStockerToolLength = 53,
    kUnclampTool = 55,
    kAtcHeight = 56,
    kOriginAtNextCoordinate = 61,
    kRequest63 = 63,
    kReadErrorLog = 64,
    kClearErrorLog = 65,
    kRequest66 = 66,
    kRequest67 = 67,
    kReadFct3Prof = 70,
    kWriteFct3Prof = 71,
};

// Size of the reply block of a code; 0 for codes without one.
int ReplySize(std::uint8_t code);

// How long the machine may take from the command block to a ready header before it counts as
// lost. The status, reads and settings are answered at once; a request the machine works on
// before it answers (it stops or cancels, changes, measures or senses with a tool, or writes
// its parameters) takes as long as that work. A machine that never answers is still given up.
inline constexpr int kReplyTimeoutMs = 2000;
inline constexpr int kWorkingReplyTimeoutMs = 30000;
int ReplyTimeoutMs(std::uint8_t code);

// One buffer per code that has a reply block, exactly its size, zero until the first reply; a
// buffer keeps the last reply of its code.
class ReplyBuffers {
public:
    // Empty for a code without a reply block.
    std::span<std::uint8_t> Get(std::uint8_t code);
    std::span<const std::uint8_t> Get(std::uint8_t code) const;

    // The sizes of all reply blocks together.
    static constexpr std::size_t kStorage = 144 + 24 + 5 + 588 + 248 + 164 + 8;

private:
    std::array<std::uint8_t, kStorage> m_bytes{};
};

}  // namespace slot

#endif
