/*
 * Walks the devices on the USB bus and describes those that have a usable printer interface and
 * can be opened. For each, the active configuration gives the interface, then the opened device is
 * asked for its serial number and its device id, whose parsed fields give make and model. A device
 * that fails on the way to being opened is left out; a failed read after that only leaves text
 * empty.
 */
#include "platform/printers/usb_printer_scan.h"

#include <libusb.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/printers/ieee1284_id.h"
#include "platform/printers/usb_printer_interface.h"

namespace platform {

namespace {

// Printer class request GET_DEVICE_ID: class, interface recipient, device to host.
constexpr uint8_t kGetDeviceIdRequestType = 0xA1;
constexpr uint8_t kGetDeviceIdRequest = 0x00;
// A device that does not answer can hold up the scan for this long.
constexpr unsigned kControlTimeoutMs = 2000;

struct PrinterInterface {
    int number;
    int altSetting;
};

std::string ReadStringDescriptor(libusb_device_handle* handle, uint8_t index) {
    std::array<unsigned char, 256> text{};
    // Index 0 in a USB descriptor means that the device has no such string.
    if (index == 0) {
        return {};
    }
    const int length = libusb_get_string_descriptor_ascii(handle, index, text.data(), text.size());
    return length > 0 ? std::string(reinterpret_cast<char*>(text.data()), length) : std::string();
}

// The id starts with its own length, two bytes high byte first, that count included.
std::string ReadDeviceId(libusb_device_handle* handle, uint8_t configIndex,
                         const PrinterInterface& printer) {
    std::array<unsigned char, 1024> buffer{};
    const int received =
        libusb_control_transfer(handle, kGetDeviceIdRequestType, kGetDeviceIdRequest, configIndex,
                                static_cast<uint16_t>((printer.number << 8) | printer.altSetting),
                                buffer.data(), buffer.size(), kControlTimeoutMs);
    // Covers libusb's negative error codes as well as an answer too short to hold the length.
    if (received < 2) {
        return {};
    }
    // Bytes 0x01 0x2C give 300, so 298 characters of text follow. A length below 2 or beyond what
    // was received is replaced by the received count, which keeps the copy inside the data read.
    int length = (buffer[0] << 8) | buffer[1];
    if (length < 2 || length > received) {
        length = received;
    }
    return std::string(reinterpret_cast<char*>(buffer.data()) + 2, length - 2);
}

std::optional<UsbPrinterDevice> Describe(libusb_device* device) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != 0) {
        return std::nullopt;
    }
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0) {
        return std::nullopt;
    }
    const libusb_interface_descriptor* setting = FindPrinterSetting(*config, -1);
    std::optional<PrinterInterface> printer;
    if (setting) {
        // The numbers are copied because setting points into config, which is freed before the
        // device is opened.
        printer = PrinterInterface{setting->bInterfaceNumber, setting->bAlternateSetting};
    }
    // The request takes an index counted from zero: configuration value 1 becomes index 0.
    const uint8_t configIndex = static_cast<uint8_t>(config->bConfigurationValue - 1);
    libusb_free_config_descriptor(config);
    libusb_device_handle* handle = nullptr;
    if (!printer || libusb_open(device, &handle) != 0) {
        return std::nullopt;
    }
    UsbPrinterDevice found;
    char locator[16];
    std::snprintf(locator, sizeof locator, "%03u:%03u", libusb_get_bus_number(device),
                  libusb_get_device_address(device));
    found.locator = locator;
    found.interfaceNumber = printer->number;
    found.serial = ReadStringDescriptor(handle, descriptor.iSerialNumber);
    const Ieee1284Id id = ParseIeee1284Id(ReadDeviceId(handle, configIndex, *printer));
    // Make and model fall back separately, so an id that holds only a model still supplies it.
    found.make = id.make.empty() ? ReadStringDescriptor(handle, descriptor.iManufacturer) : id.make;
    found.model = id.model.empty() ? ReadStringDescriptor(handle, descriptor.iProduct) : id.model;
    libusb_close(handle);
    return found;
}

}  // namespace

std::vector<UsbPrinterDevice> ScanUsbPrinters(libusb_context* context) {
    std::vector<UsbPrinterDevice> printers;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    for (ssize_t i = 0; i < count; ++i) {
        if (std::optional<UsbPrinterDevice> printer = Describe(list[i])) {
            printers.push_back(std::move(*printer));
        }
    }
    // A negative count is an error and leaves no list to free. The 1 also drops the list's
    // reference to each device.
    if (count >= 0) {
        libusb_free_device_list(list, 1);
    }
    return printers;
}

}  // namespace platform
