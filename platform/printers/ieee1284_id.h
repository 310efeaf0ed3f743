#pragma once

#include <string>
#include <string_view>

namespace platform {

// Make and model from an IEEE 1284 device id ("MFG:Trelmar;MDL:KT-316;CMD:...;"): the MFG or
// MANUFACTURER and the MDL or MODEL fields, keys in any letter case, blanks trimmed.
struct Ieee1284Id {
    std::string make;
    std::string model;
};

Ieee1284Id ParseIeee1284Id(std::string_view deviceId);

}  // namespace platform
