#ifndef MACHINE_STATUSREPLY_H
#define MACHINE_STATUSREPLY_H

#include <array>
#include <cstddef>
#include <cstdint>

// The 144-byte reply of the status request, decoded field by field (little-endian).
struct StatusReply {
    static constexpr std::size_t kSize = 144;

    std::uint32_t flags = 0;     // bits 0-3 state, 4 paused, 5 moving, 6-10 conditions, 11 busy
    std::int32_t firmError = 0;  // 0 none; negative: detailed by the error-detail request
    std::array<std::int32_t, 4> counts{};  // X, Y, Z, A in counts
    std::int16_t feed = 0;                 // mm/min
    std::int32_t spindle = 0;              // rpm, override applied
    std::array<std::int32_t, 3> lengths{};
    std::int32_t fourthValue = 0;
    std::array<std::uint16_t, 9> portWords{};
    std::uint16_t spindleOverride = 0;
    std::uint16_t cutOverride = 0;
    std::uint16_t moveOverride = 0;
    std::uint16_t load = 0;  // 0 to 128
    std::uint32_t panelEvents = 0;
    std::array<std::int32_t, 6> unitOffsets{};  // rotary unit X, Y, Z in 0.001 mm, three more
    std::array<std::int32_t, 6> statusWords{};  // the two triples of GetStatusWords
    std::int16_t stocker = 0;                   // stocker of the messages 0x2000 and 0x4000
};

StatusReply DecodeStatusReply(const std::uint8_t* bytes);

// The 8-byte payload of the status request: the mode code in byte 0, bytes 1 to 3 zero, the
// event word big-endian in bytes 4 to 7.
void EncodeStatusPayload(std::uint8_t* bytes, int modeCode, std::uint32_t eventWord);

// Panel events of the reply.
inline constexpr std::uint32_t kEventOriginSetByPanel = 0x200;
inline constexpr std::uint32_t kEventOriginSetByToolSensor = 0x400;
inline constexpr std::uint32_t kEventStockerModify = 0x10000;

#endif
