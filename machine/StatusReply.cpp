/*
 * Converts between the raw bytes of the status exchange and typed values: a reply becomes a
 * StatusReply, and a mode code with an event word becomes the request payload. One running offset
 * passes by reference through each read or write, so the order of the statements is the layout on
 * the wire. The caller provides the whole buffer, as no length is passed in.
 */
#include "machine/StatusReply.h"

#include "machine/ByteAccess.h"

namespace {

std::int32_t ReadI32(const std::uint8_t* bytes, std::size_t& offset) {
    return static_cast<std::int32_t>(ReadLE32(bytes, offset));
}

std::int16_t ReadI16(const std::uint8_t* bytes, std::size_t& offset) {
    return static_cast<std::int16_t>(ReadLE16(bytes, offset));
}

}  // namespace

// Fields in reply order; the bytes 46 to 63 are not interpreted.
StatusReply DecodeStatusReply(const std::uint8_t* bytes) {
    StatusReply r;
    std::size_t at = 0;
    r.flags = ReadLE32(bytes, at);
    r.firmError = ReadI32(bytes, at);
    for (std::int32_t& c : r.counts) {
        c = ReadI32(bytes, at);
    }
    r.feed = ReadI16(bytes, at);
    r.spindle = ReadI32(bytes, at);
    for (std::int32_t& l : r.lengths) {
        l = ReadI32(bytes, at);
    }
    r.fourthValue = ReadI32(bytes, at);
    // The fields so far take 4+4+16+2+4+12+4 = 46 bytes, so the offset has to jump here.
    at = 64;
    for (std::uint16_t& w : r.portWords) {
        w = ReadLE16(bytes, at);
    }
    r.spindleOverride = ReadLE16(bytes, at);
    r.cutOverride = ReadLE16(bytes, at);
    r.moveOverride = ReadLE16(bytes, at);
    r.load = ReadLE16(bytes, at);
    r.panelEvents = ReadLE32(bytes, at);
    for (std::int32_t& w : r.unitOffsets) {
        w = ReadI32(bytes, at);
    }
    for (std::int32_t& w : r.statusWords) {
        w = ReadI32(bytes, at);
    }
    // Read at offset 142, so the last field ends exactly at kSize, 144.
    r.stocker = ReadI16(bytes, at);
    return r;
}

void EncodeStatusPayload(std::uint8_t* bytes, int modeCode, std::uint32_t eventWord) {
    std::size_t at = 0;
    // Only the low byte survives, which keeps bytes 1 to 3 zero even for a negative code: -1 is
    // sent as 0xFF.
    WriteLE32(bytes, at, static_cast<std::uint32_t>(modeCode) & 0xFFu);
    WriteBE32(bytes, at, eventWord);
}
