/*
 * Moves integers to and from byte buffers by shifting, so the result does not depend on the
 * processor's byte order. Calls sharing one offset handle a record field by field, in the order of
 * its layout. The buffer's length is not known here: the caller makes sure the whole field fits.
 */
#include "machine/ByteAccess.h"

// Lowest byte first: 0x12345678 is stored as 78 56 34 12.
void WriteLE32(std::uint8_t* bytes, std::size_t& offset, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes[offset++] = static_cast<std::uint8_t>(value >> shift);
    }
}

void WriteBE32(std::uint8_t* bytes, std::size_t& offset, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes[offset++] = static_cast<std::uint8_t>(value >> shift);
    }
}

void WriteBE16(std::uint8_t* bytes, std::size_t& offset, std::uint16_t value) {
    bytes[offset++] = static_cast<std::uint8_t>(value >> 8);
    bytes[offset++] = static_cast<std::uint8_t>(value);
}

void WriteBE8(std::uint8_t* bytes, std::size_t& offset, std::uint8_t value) {
    bytes[offset++] = value;
}

std::uint32_t ReadLE32(const std::uint8_t* bytes, std::size_t& offset) {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Widened before the shift, since a byte from 0x80 up moved 24 places would not fit a
        // signed int.
        value |= static_cast<std::uint32_t>(bytes[offset++]) << shift;
    }
    return value;
}

std::uint16_t ReadLE16(const std::uint8_t* bytes, std::size_t& offset) {
    // Separate statements fix which byte is read first; two increments of offset within one
    // expression would have no defined order.
    const std::uint16_t low = bytes[offset++];
    const std::uint16_t high = bytes[offset++];
    return static_cast<std::uint16_t>(low | high << 8);
}

std::uint32_t ReadBE32(const std::uint8_t* bytes, std::size_t& offset) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | bytes[offset++];
    }
    return value;
}

std::uint16_t ReadBE16(const std::uint8_t* bytes, std::size_t& offset) {
    const std::uint16_t high = bytes[offset++];
    const std::uint16_t low = bytes[offset++];
    return static_cast<std::uint16_t>(high << 8 | low);
}

std::uint8_t ReadBE8(const std::uint8_t* bytes, std::size_t& offset) {
    return bytes[offset++];
}
