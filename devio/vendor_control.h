#pragma once

#include <cstdint>

#include "devio/slot_request_header.h"
#include "devio/usb_transport.h"

namespace kestrix {

// The vendor controls of the USB printer class reach the printer interface as vendor control
// transfers: bmRequestType vendor with interface recipient (device to host for the get
// control), bRequest and wValue from the slot header, wIndex the interface number.
constexpr uint8_t kVendorGetRequestType = 0xC1;
constexpr uint8_t kVendorSetRequestType = 0x41;

// wLength is 16 bits: the most a vendor control moves after its header.
constexpr uint32_t kMaxControlDataLength = 0xFFFF;

SetupPacket VendorSetupPacket(uint8_t requestType, const SlotRequestHeader& header,
                              int interfaceNumber, uint16_t length);

}  // namespace kestrix
