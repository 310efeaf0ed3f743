// The vendor requests of the device: the slot protocol on slot 0 (data block, command block,
// reply header, reply data), the status slots and the version request.
#pragma once

#include <cstdint>

#include "emu_state.h"

namespace kt316emu {

// Vendor request bytes: 0xF0 + slot reads and writes a slot, 0xF8 + slot reads a status slot,
// 0xFF with the value FFFF reads the version.
constexpr uint8_t kSlotRequest = 0xF0;
constexpr uint8_t kStatusRequest = 0xF8;
constexpr uint8_t kVersionRequest = 0xFF;
constexpr uint16_t kVersionValue = 0xFFFF;

// A vendor set request (WriteSlot, or DevIoCtl with the set control). False when the device
// stalls it (a request byte that is no slot).
bool VendorSet(Emulator& e, Machine& m, uint8_t request, uint16_t value, const uint8_t* data,
               uint32_t length);
// A vendor get request; *returned gets the number of bytes put into out.
bool VendorGet(Emulator& e, Machine& m, uint8_t request, uint16_t value, uint8_t* out,
               uint32_t length, uint32_t* returned);

}  // namespace kt316emu
