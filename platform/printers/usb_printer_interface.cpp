/*
 * Walks the interfaces of a USB configuration and their alternate settings in descriptor order,
 * and picks the first printer setting that data can be sent to through a bulk endpoint.
 */
#include "platform/printers/usb_printer_interface.h"

#include <libusb.h>

namespace platform {

namespace {

constexpr uint8_t kPrinterSubclass = 0x01;

// The transfer type and the direction sit in different descriptor fields next to other bits, so
// each is masked before it is compared.
bool HasBulkOut(const libusb_interface_descriptor& setting) {
    for (int e = 0; e < setting.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
        if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) ==
                LIBUSB_ENDPOINT_TRANSFER_TYPE_BULK &&
            (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_OUT) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The result points into config, so it must not be used after the configuration descriptor is
// freed. A negative wantedInterface accepts every interface number.
const libusb_interface_descriptor* FindPrinterSetting(const libusb_config_descriptor& config,
                                                      int wantedInterface) {
    for (int i = 0; i < config.bNumInterfaces; ++i) {
        const libusb_interface& interface = config.interface[i];
        for (int a = 0; a < interface.num_altsetting; ++a) {
            const libusb_interface_descriptor& setting = interface.altsetting[a];
            if (setting.bInterfaceClass == LIBUSB_CLASS_PRINTER &&
                setting.bInterfaceSubClass == kPrinterSubclass &&
                (wantedInterface < 0 || setting.bInterfaceNumber == wantedInterface) &&
                HasBulkOut(setting)) {
                return &setting;
            }
        }
    }
    return nullptr;
}

}  // namespace platform
