#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/printers/usb_printer_uri.h"

namespace platform {
namespace {

struct UriCase {
    const char* text;
    // When false, the fields after it are not compared.
    bool valid;
    const char* make;
    const char* model;
    const char* serial;
    // Tells a missing interface from interface 0, which is a valid number.
    std::optional<int> interfaceNumber;
};

TEST(UsbPrinterUriTest, ParsesMakeModelSerialAndInterface) {
    const std::vector<UriCase> cases = {
        {"usb://Trelmar/KT-316?serial=A1234", true, "Trelmar", "KT-316", "A1234", std::nullopt},
        {"usb://Trelmar/KT-316", true, "Trelmar", "KT-316", "", std::nullopt},
        {"USB://Trelmar/KT-316?serial=A1234&interface=1", true, "Trelmar", "KT-316", "A1234", 1},
        {"usb://Trelmar/KT-316?interface=0", true, "Trelmar", "KT-316", "", 0},
        {"usb://Trelmar%20Corp/KT%2D316%20Mill?serial=A%2F7", true, "Trelmar Corp", "KT-316 Mill",
         "A/7", std::nullopt},
        {"usb://Trelmar/KT-316?location=1-2&serial=B9", true, "Trelmar", "KT-316", "B9",
         std::nullopt},
        {"usb://Trelmar/KT-316?serial=", true, "Trelmar", "KT-316", "", std::nullopt},
        {"usb://Trelmar", false, "", "", "", std::nullopt},
        {"usb://Trelmar/", false, "", "", "", std::nullopt},
        {"usb:///KT-316", false, "", "", "", std::nullopt},
        {"usb://Trelmar/KT%2", false, "", "", "", std::nullopt},
        {"usb://Trelmar/KT%G1", false, "", "", "", std::nullopt},
        {"usb://Trelmar/KT-316?interface=x", false, "", "", "", std::nullopt},
        {"usb://Trelmar/KT-316?interface=256", false, "", "", "", std::nullopt},
        {"usb:/dev/usb/lp0", false, "", "", "", std::nullopt},
        {"ipp://office.local/ipp/print", false, "", "", "", std::nullopt},
        {"", false, "", "", "", std::nullopt},
    };
    for (const UriCase& c : cases) {
        // Adds the URI to a failure message, since the cases share the same checks.
        SCOPED_TRACE(c.text);
        const std::optional<UsbPrinterUri> uri = ParseUsbPrinterUri(c.text);
        // A mismatch here ends the whole test, so later cases do not run.
        ASSERT_EQ(uri.has_value(), c.valid);
        if (uri) {
            EXPECT_EQ(uri->make, c.make);
            EXPECT_EQ(uri->model, c.model);
            EXPECT_EQ(uri->serial, c.serial);
            EXPECT_EQ(uri->interfaceNumber, c.interfaceNumber);
        }
    }
}

TEST(UsbPrinterUriTest, FormatsADeviceInTheCupsForm) {
    EXPECT_EQ(FormatUsbPrinterUri({"001:004", 0, "Trelmar", "KT-316", "A 12"}),
              "usb://Trelmar/KT-316?serial=A%2012");
    // Without a serial number the query part is left out entirely.
    EXPECT_EQ(FormatUsbPrinterUri({"001:004", 0, "Trelmar", "KT-316", ""}), "usb://Trelmar/KT-316");
}

TEST(UsbPrinterUriTest, SerialNumberNamesTheDeviceBeforeMakeAndModel) {
    const std::vector<UsbPrinterDevice> devices = {
        {"001:004", 0, "Trelmar", "KT-316", "SN-A"},
        {"001:007", 0, "Trelmar", "KT-316", "SN-B"},
    };
    UsbPrinterUri bySerial{"Trelmar", "KT-316", "SN-B", std::nullopt};
    EXPECT_EQ(FindUsbPrinter(bySerial, devices), &devices[1]);
    // An unmatched serial number finds nothing, even though make and model fit both devices.
    UsbPrinterUri missing{"Trelmar", "KT-316", "SN-C", std::nullopt};
    EXPECT_EQ(FindUsbPrinter(missing, devices), nullptr);
    // Without a serial number, make and model match in any letter case and the first such device
    // wins.
    UsbPrinterUri byModel{"TRELMAR", "kt-316", "", std::nullopt};
    EXPECT_EQ(FindUsbPrinter(byModel, devices), &devices[0]);
}

}  // namespace
}  // namespace platform
