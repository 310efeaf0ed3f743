// The machine's request table: payload and reply size of every code, and what it does.
#pragma once

#include <cstdint>
#include <vector>

#include "emu_state.h"

namespace kt316emu {

struct Request {
    uint8_t code;
    const std::vector<uint8_t>& payload;

    // Payload word i (little-endian), 0 beyond a short payload.
    int32_t Word(size_t i) const;
};

using RequestHandler = void (*)(Emulator& e, Machine& m, const Request& r, uint8_t* reply);

struct RequestSpec {
    uint8_t code;
    uint16_t payloadSize;
    uint16_t replySize;
    RequestHandler handler;  // null: taken without effect
};

// Null for a code outside the table.
const RequestSpec* FindRequest(uint8_t code);

}  // namespace kt316emu
