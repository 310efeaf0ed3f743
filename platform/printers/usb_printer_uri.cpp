#include "platform/printers/usb_printer_uri.h"

#include <charconv>

#include "platform/printers/text_compare.h"

namespace platform {

namespace {

constexpr std::string_view kScheme = "usb://";
constexpr int kMaxInterfaceNumber = 255;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" is refused, while "%41" gives 4 * 16 + 1 =
        // 65, the letter A.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (IsUnreserved(c)) {
            out += c;
        } else {
            // Where char is signed, a byte above 0x7F would be negative and index outside kHex. A
            // space, 0x20, becomes "%20".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::optional<int> ParseInterfaceNumber(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that is no digit, so the end check refuses "3x". It
    // also reads a minus sign, hence the lower bound.
    if (error != std::errc() || end != text.data() + text.size() || number < 0 ||
        number > kMaxInterfaceNumber) {
        return std::nullopt;
    }
    return number;
}

bool ParseQuery(std::string_view query, UsbPrinterUri& uri) {
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const std::string_view key = pair.substr(0, eq);
        // The value is decoded before the key is looked at, so a broken escape refuses the whole
        // URI even under an unknown key. Unknown keys with a readable value are skipped, and a
        // repeated key keeps its last value.
        const auto value = PercentDecode(pair.substr(eq + 1));
        if (!value) {
            return false;
        }
        if (key == "serial") {
            uri.serial = *value;
        } else if (key == "interface") {
            // An interface that is given but not valid refuses the URI instead of counting as not
            // given.
            uri.interfaceNumber = ParseInterfaceNumber(*value);
            if (!uri.interfaceNumber) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<UsbPrinterUri> ParseUsbPrinterUri(std::string_view text) {
    if (text.size() < kScheme.size() || !EqualsNoCase(text.substr(0, kScheme.size()), kScheme)) {
        return std::nullopt;
    }
    text.remove_prefix(kScheme.size());
    const std::size_t question = text.find('?');
    const std::string_view path = text.substr(0, question);
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    UsbPrinterUri uri;
    const auto make = PercentDecode(path.substr(0, slash));
    const auto model = PercentDecode(path.substr(slash + 1));
    if (!make || !model || make->empty() || model->empty()) {
        return std::nullopt;
    }
    uri.make = *make;
    uri.model = *model;
    if (question != std::string_view::npos && !ParseQuery(text.substr(question + 1), uri)) {
        return std::nullopt;
    }
    return uri;
}

// The interface number is not written, and the serial number only when there is one. Without it,
// the URI matches every device of that make and model.
std::string FormatUsbPrinterUri(const UsbPrinterDevice& device) {
    std::string uri =
        std::string(kScheme) + PercentEncode(device.make) + "/" + PercentEncode(device.model);
    if (!device.serial.empty()) {
        uri += "?serial=" + PercentEncode(device.serial);
    }
    return uri;
}

// A serial number in the URI decides alone and in exact letter case; make and model are then not
// compared. A URI without one matches by make and model in any letter case.
bool UriNamesDevice(const UsbPrinterUri& uri, const UsbPrinterDevice& device) {
    if (!uri.serial.empty()) {
        return uri.serial == device.serial;
    }
    return EqualsNoCase(uri.make, device.make) && EqualsNoCase(uri.model, device.model);
}

// Among several matching devices the first in the list is taken. The pointer refers to an element
// of devices and lasts no longer than it.
const UsbPrinterDevice* FindUsbPrinter(const UsbPrinterUri& uri,
                                       const std::vector<UsbPrinterDevice>& devices) {
    for (const UsbPrinterDevice& device : devices) {
        if (UriNamesDevice(uri, device)) {
            return &device;
        }
    }
    return nullptr;
}

}  // namespace platform
