#pragma once

#include <cstdint>

namespace kestrix {

// The three bytes in front of the input of a vendor control: the request, then the request's
// 16-bit value high byte first.
struct SlotRequestHeader {
    uint8_t request;
    uint8_t valueHigh;
    uint8_t valueLow;
};
static_assert(sizeof(SlotRequestHeader) == 3);

constexpr uint32_t kLastSlot = 7;

constexpr SlotRequestHeader SlotHeader(uint32_t slot, uint16_t value) {
    return {static_cast<uint8_t>(0xF0 + slot), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value & 0xFF)};
}

constexpr SlotRequestHeader StatusHeader(uint32_t slot) {
    return {static_cast<uint8_t>(0xF8 + slot), 0x00, 0x00};
}

constexpr SlotRequestHeader VersionHeader() {
    return {0xFF, 0xFF, 0xFF};
}

}  // namespace kestrix
