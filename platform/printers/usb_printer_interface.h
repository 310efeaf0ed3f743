#pragma once

struct libusb_config_descriptor;
struct libusb_interface_descriptor;

namespace platform {

// The first setting of a printer-class interface that has a bulk-out endpoint, on interface
// number wantedInterface or, when that is -1, on any interface; null when there is none.
const libusb_interface_descriptor* FindPrinterSetting(const libusb_config_descriptor& config,
                                                      int wantedInterface);

}  // namespace platform
