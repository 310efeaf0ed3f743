/*
 * Checks how a printer port string is matched against a list of USB devices. Each row pairs a port
 * with the expected location, or with none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "devio/device_lookup.h"

namespace kestrix::testing {
namespace {

struct LookupCase {
    const char* port;
    std::optional<DeviceLocation> location;
};

TEST(DeviceLookupTest, PortNamesTheDeviceBySerialThenByMakeAndModel) {
    // Two devices share make and model, so only the serial tells them apart; without one, the
    // first in the list is taken.
    const std::vector<platform::UsbPrinterDevice> devices = {
        {"001:002", 0, "Laser", "LX-1", ""},
        {"001:004", 0, "Trelmar", "KT-316", "SN-A"},
        {"002:009", 1, "Trelmar", "KT-316", "SN-B"},
    };
    // Make and model match in any letter case. An unknown serial finds nothing rather than falling
    // back to the model, and interface=2 replaces the listed 1.
    const std::vector<LookupCase> cases = {
        {"usb://Trelmar/KT-316?serial=SN-B", DeviceLocation{"002:009", 1}},
        {"usb://Trelmar/KT-316?serial=SN-A", DeviceLocation{"001:004", 0}},
        {"usb://trelmar/kt-316", DeviceLocation{"001:004", 0}},
        {"usb://Trelmar/KT-316?serial=SN-B&interface=2", DeviceLocation{"002:009", 2}},
        {"usb://Laser/LX-1", DeviceLocation{"001:002", 0}},
        {"usb://Trelmar/KT-316?serial=SN-C", std::nullopt},
        {"usb://Trelmar/KT-999", std::nullopt},
        {"ipp://office.local/ipp/print", std::nullopt},
        {"", std::nullopt},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(FindUsbDevice(c.port, devices), c.location);
    }
}

}  // namespace
}  // namespace kestrix::testing
