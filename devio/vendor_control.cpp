/*
 * Builds the set-up fields of a vendor control transfer, joining the value bytes high byte first:
 * 0x12 and 0x34 give 0x1234.
 */
#include "devio/vendor_control.h"

namespace kestrix {

SetupPacket VendorSetupPacket(uint8_t requestType, const SlotRequestHeader& header,
                              int interfaceNumber, uint16_t length) {
    return {requestType, header.request,
            static_cast<uint16_t>((header.valueHigh << 8) | header.valueLow),
            static_cast<uint16_t>(interfaceNumber), length};
}

}  // namespace kestrix
