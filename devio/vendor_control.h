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

// The most a vendor control moves after its header. wLength has 16 bits, but usbfs, and with it
// libusb's Linux back end, refuses a control transfer of more than 4096 data bytes: a longer
// request is refused here, before its buffer is built.
constexpr uint32_t kMaxControlDataLength = 4096;

SetupPacket VendorSetupPacket(uint8_t requestType, const SlotRequestHeader& header,
                              int interfaceNumber, uint16_t length);

}  // namespace kestrix
