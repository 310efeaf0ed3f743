/*
 * Answers from two tables how long a request may take and where its reply is kept. The reply
 * buffers lie back to back in one array in table order, and both Get overloads and ReplySize go
 * through the same lookup. The checks at compile time tie the table to the sizes published in the
 * header.
 */
#include "machine/SlotProtocol.h"

namespace slot {
namespace {

struct ReplyRow {
    std::uint8_t code;
    std::uint16_t size;
};

// Every code with a reply block; the others have none.
constexpr ReplyRow kReplies[] = {
    {kStatus, 144},       {kErrorDetail, 24},   {kVersion, 5},       {kReadFct2Prof, 152},
    {kReadUsr3Prof, 168}, {kReadUsr4Prof, 184}, {kReadUsr5Prof, 60}, {kReadFct3Prof, 24},
    {kRequest63, 248},    {kReadErrorLog, 164}, {kRequest66, 8},
};

// Offset of a code's buffer in the storage and its size; size 0 when the code has none.
struct Place {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// Adds up the rows before the match: kVersion comes after 144 and 24 bytes, so its place is offset
// 168, size 5.
constexpr Place PlaceOf(std::uint8_t code) {
    std::size_t offset = 0;
    for (const ReplyRow& row : kReplies) {
        if (row.code == code) {
            return {offset, row.size};
        }
        offset += row.size;
    }
    return {};
}

constexpr std::size_t TotalSize() {
    std::size_t total = 0;
    for (const ReplyRow& row : kReplies) {
        total += row.size;
    }
    return total;
}
// A new or resized row must also be counted in kStorage, or the last buffers would reach past the
// array.
static_assert(TotalSize() == ReplyBuffers::kStorage);

constexpr std::size_t LongestReply() {
    std::size_t longest = 0;
    for (const ReplyRow& row : kReplies) {
        longest = row.size > longest ? row.size : longest;
    }
    return longest;
}
static_assert(LongestReply() == kMaxReplySize);

// Requests the machine works on before it answers; every other code is answered at once.
constexpr std::uint8_t kWorkingRequests[] = {
    kCancel,
    kSpindle,
    kStopMovement,
    kToolSensor,
    kRotationCenter,
    kSelectTool,
    kReturnTool,
    kMeasureToolLengths,
    kMagazineCover,
    kClearParameters,
    kBasePointHere,
    kBasePointValues,
    kWriteFct2Prof,
    kWriteUsr3Prof,
    kWriteUsr4Prof,
    kWriteUsr5Prof,
    kStockerToolLength,
    kUnclampTool,
    kAtcHeight,
    kOriginAtNextCoordinate,
    kClearErrorLog,
    kWriteFct3Prof,
};

}  // namespace

int ReplyTimeoutMs(std::uint8_t code) {
    for (const std::uint8_t working : kWorkingRequests) {
        if (working == code) {
            return kWorkingReplyTimeoutMs;
        }
    }
    return kReplyTimeoutMs;
}

int ReplySize(std::uint8_t code) {
    return static_cast<int>(PlaceOf(code).size);
}

std::span<std::uint8_t> ReplyBuffers::Get(std::uint8_t code) {
    const Place p = PlaceOf(code);
    // A code without a reply block gives offset 0 and size 0, hence an empty span. The span points
    // into this object and is valid only as long as it lives.
    return std::span<std::uint8_t>(m_bytes).subspan(p.offset, p.size);
}

std::span<const std::uint8_t> ReplyBuffers::Get(std::uint8_t code) const {
    const Place p = PlaceOf(code);
    return std::span<const std::uint8_t>(m_bytes).subspan(p.offset, p.size);
}

}  // namespace slot
