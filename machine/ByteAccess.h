#ifndef MACHINE_BYTEACCESS_H
#define MACHINE_BYTEACCESS_H

#include <cstddef>
#include <cstdint>

// Byte-by-byte access to the machine's payloads and replies: each function stores or loads one
// field at bytes + offset and advances offset by its width. No alignment is assumed.

void WriteLE32(std::uint8_t* bytes, std::size_t& offset, std::uint32_t value);
void WriteBE32(std::uint8_t* bytes, std::size_t& offset, std::uint32_t value);
void WriteBE16(std::uint8_t* bytes, std::size_t& offset, std::uint16_t value);
void WriteBE8(std::uint8_t* bytes, std::size_t& offset, std::uint8_t value);

std::uint32_t ReadLE32(const std::uint8_t* bytes, std::size_t& offset);
std::uint16_t ReadLE16(const std::uint8_t* bytes, std::size_t& offset);
std::uint32_t ReadBE32(const std::uint8_t* bytes, std::size_t& offset);
std::uint16_t ReadBE16(const std::uint8_t* bytes, std::size_t& offset);
std::uint8_t ReadBE8(const std::uint8_t* bytes, std::size_t& offset);

#endif
