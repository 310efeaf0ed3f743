#include "emu_slot.h"

#include <algorithm>
#include <cstring>

#include "emu_requests.h"

namespace kt316emu {
namespace {

constexpr uint16_t kHeaderValue = 0;
constexpr uint16_t kReplyValue = 4;
constexpr uint32_t kBlockHeaderSize = 4;
constexpr uint32_t kReplyHeaderSize = 4;
constexpr uint32_t kBootBlockSize = 20;
constexpr uint8_t kHeaderBusy = 0x01;

// A request whose reply is still to be collected is dropped when the next one starts.
void CheckCollected(Emulator& e, Machine& m, uint32_t length) {
    if (m.exchange.code == 0)
        return;
    Violate(e, m, KT316EMU_VIOLATION_REPLY_UNCOLLECTED, m.exchange.code, length);
    m.exchange.code = 0;
}

void TakeDataBlock(Emulator& e, Machine& m, const uint8_t* data, uint32_t length) {
    CheckCollected(e, m, length);
    m.exchange.haveData = true;
    m.exchange.payload.assign(data + kBlockHeaderSize, data + length);
}

// The command block completes the request: the machine executes it at once and reports busy
// for the set number of header reads.
void TakeCommandBlock(Emulator& e, Machine& m, uint8_t code, uint32_t length) {
    Exchange& x = m.exchange;
    if (length != kBlockHeaderSize)
        Violate(e, m, KT316EMU_VIOLATION_WRONG_LENGTH, code, length);
    const RequestSpec* spec = FindRequest(code);
    if (!x.haveData) {
        Violate(e, m, KT316EMU_VIOLATION_COMMAND_WITHOUT_DATA, code, length);
        CheckCollected(e, m, length);
        x.payload.clear();
    } else if (spec != nullptr && x.payload.size() != spec->payloadSize) {
        Violate(e, m, KT316EMU_VIOLATION_WRONG_LENGTH, code,
                static_cast<uint32_t>(x.payload.size()) + kBlockHeaderSize);
    }
    if (spec == nullptr)
        Violate(e, m, KT316EMU_VIOLATION_UNKNOWN_CODE, code, length);
    x.haveData = false;
    e.requests.push_back({code, x.payload, m.name});
    x.code = code;
    x.headerReady = false;
    x.busyLeft = m.busyReads;
    x.readyAtMs =
        e.timeSource != nullptr && m.workTimeMs[code] > 0 ? e.timeSource() + m.workTimeMs[code] : 0;
    x.reply.assign(spec != nullptr ? spec->replySize : 0, 0);
    if (spec != nullptr && spec->handler != nullptr) {
        spec->handler(e, m, Request{code, x.payload}, x.reply.data());
    }
}

void WriteBlock(Emulator& e, Machine& m, const uint8_t* data, uint32_t length) {
    if (m.mode == KT316EMU_MODE_UPDATE) {
        Violate(e, m, KT316EMU_VIOLATION_UPDATE_MODE_REQUEST, length > 0 ? data[0] : 0, length);
        return;
    }
    if (length < kBlockHeaderSize) {
        Violate(e, m, KT316EMU_VIOLATION_WRONG_LENGTH, 0, length);
        return;
    }
    if (data[1] != 0 || data[2] != 0 || data[3] != 0) {
        Violate(e, m, KT316EMU_VIOLATION_MALFORMED_BLOCK, data[0], length);
    }
    if (data[0] == 0) {
        TakeDataBlock(e, m, data, length);
    } else {
        TakeCommandBlock(e, m, data[0], length);
    }
}

// Whether the header reports ready; seen ready, a request without reply is done with.
bool HeaderReady(const Emulator& e, Machine& m) {
    Exchange& x = m.exchange;
    if (m.neverReady)
        return false;
    if (x.code == 0)
        return true;
    if (x.busyLeft > 0) {
        --x.busyLeft;
        return false;
    }
    if (x.readyAtMs != 0 && e.timeSource != nullptr && e.timeSource() < x.readyAtMs)
        return false;
    x.headerReady = true;
    if (x.reply.empty())
        x.code = 0;
    return true;
}

// Value 0 reads the reply header; the boot loader answers it with its boot status block. The
// program also reads 20 bytes there to ask whether the boot loader answers.
void ReadHeader(Emulator& e, Machine& m, uint8_t* out, uint32_t length) {
    if (m.mode == KT316EMU_MODE_UPDATE) {
        uint8_t block[kBootBlockSize] = {0xFF, 0xFF, 0x01, 0x00};
        std::memcpy(block + 4, KT316EMU_BOOT_TEXT, sizeof(KT316EMU_BOOT_TEXT) - 1);
        std::copy_n(block, std::min(length, kBootBlockSize), out);
        return;
    }
    if (length != kReplyHeaderSize && length != kBootBlockSize) {
        Violate(e, m, KT316EMU_VIOLATION_WRONG_LENGTH, m.exchange.code, length);
    }
    const bool ready = HeaderReady(e, m);
    if (length > 0)
        out[0] = ready ? 0 : kHeaderBusy;
}

// False when the device stalls the read (the reply stays uncollected).
bool ReadReplyData(Emulator& e, Machine& m, uint8_t* out, uint32_t length) {
    Exchange& x = m.exchange;
    if (m.mode == KT316EMU_MODE_UPDATE)
        return true;
    if (x.code == 0 || !x.headerReady) {
        Violate(e, m, KT316EMU_VIOLATION_UNEXPECTED_READ, x.code, length);
        return true;
    }
    if (x.code == m.failReplyCode)
        return false;
    if (length != x.reply.size())
        Violate(e, m, KT316EMU_VIOLATION_WRONG_LENGTH, x.code, length);
    std::copy_n(x.reply.begin(), std::min<size_t>(length, x.reply.size()), out);
    x.code = 0;
    return true;
}

}  // namespace

bool VendorSet(Emulator& e, Machine& m, uint8_t request, uint16_t value, const uint8_t* data,
               uint32_t length) {
    if (request < kSlotRequest || request >= kStatusRequest)
        return false;
    if (request != kSlotRequest || value != kHeaderValue) {
        Violate(e, m, KT316EMU_VIOLATION_WRONG_ADDRESS, 0, length);
        return true;
    }
    WriteBlock(e, m, data, length);
    return true;
}

bool VendorGet(Emulator& e, Machine& m, uint8_t request, uint16_t value, uint8_t* out,
               uint32_t length, uint32_t* returned) {
    if (request < kSlotRequest)
        return false;
    std::fill_n(out, length, uint8_t{0});
    *returned = length;
    if (request == kSlotRequest && value == kHeaderValue) {
        ReadHeader(e, m, out, length);
    } else if (request == kSlotRequest && value == kReplyValue) {
        return ReadReplyData(e, m, out, length);
    } else if (request < kStatusRequest) {
        Violate(e, m, KT316EMU_VIOLATION_WRONG_ADDRESS, 0, length);
    }
    // The status slots and the version request (0xF8 to 0xFF) answer zeros.
    return true;
}

}  // namespace kt316emu
