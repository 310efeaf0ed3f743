/*
 * Cuts a device id into fields at the semicolons, splits each field at its first colon, and copies
 * the values of the make and model keys into the result.
 */
#include "platform/printers/ieee1284_id.h"

#include "platform/printers/text_compare.h"

namespace platform {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

Ieee1284Id ParseIeee1284Id(std::string_view deviceId) {
    Ieee1284Id id;
    while (!deviceId.empty()) {
        const std::size_t semicolon = deviceId.find(';');
        const std::string_view field = deviceId.substr(0, semicolon);
        // When no semicolon is left, the field is the whole rest, and the emptied view ends the
        // loop.
        deviceId = semicolon == std::string_view::npos ? std::string_view()
                                                       : deviceId.substr(semicolon + 1);
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trim(field.substr(0, colon));
        // Later colons stay in the value: "MDL:A:B" gives the model "A:B". A repeated key
        // overwrites the earlier value.
        const std::string_view value = Trim(field.substr(colon + 1));
        if (EqualsNoCase(key, "MFG") || EqualsNoCase(key, "MANUFACTURER")) {
            id.make = value;
        } else if (EqualsNoCase(key, "MDL") || EqualsNoCase(key, "MODEL")) {
            id.model = value;
        }
    }
    return id;
}

}  // namespace platform
