/*
 * Lists the attached USB printers and turns a bus locator into an open connection with its printer
 * interface claimed. Open parses the locator, finds the device in libusb's list, reads the
 * endpoints from its active configuration, claims the interface and hands the handle to a
 * LibusbConnection. Until that last step Open owns the handle and must close it on every failure.
 * Scanning and connections use separate contexts, each kept for the life of the transport.
 */
#include "devio/libusb_transport.h"

#include <libusb.h>

#include <cerrno>
#include <charconv>
#include <optional>

#include "devio/libusb_connection.h"
#include "devio/libusb_errors.h"
#include "platform/printers/usb_printer_interface.h"
#include "platform/printers/usb_printer_scan.h"

namespace kestrix {

namespace {

struct BusLocator {
    unsigned bus;
    unsigned address;
};

// Reads two decimal numbers around a colon: "001:004" gives bus 1, address 4. The whole path must
// be used up, so "1:4x" and "1:" are refused, as are signs and spaces, which from_chars does not
// take for unsigned values.
std::optional<BusLocator> ParseLocator(std::string_view path) {
    BusLocator locator{};
    const char* end = path.data() + path.size();
    const auto bus = std::from_chars(path.data(), end, locator.bus);
    // The end is tested before the character is read, since a path of digits alone leaves ptr at
    // the end.
    if (bus.ec != std::errc() || bus.ptr == end || *bus.ptr != ':') {
        return std::nullopt;
    }
    const auto address = std::from_chars(bus.ptr + 1, end, locator.address);
    if (address.ec != std::errc() || address.ptr != end) {
        return std::nullopt;
    }
    return locator;
}

struct PrinterSetting {
    PrinterEndpoints endpoints;
    int altSetting;
};

// The bulk endpoints of the printer setting on the wanted interface (-1: the first one).
std::optional<PrinterSetting> FindPrinterEndpoints(libusb_device* device, int wantedInterface) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0) {
        return std::nullopt;
    }
    std::optional<PrinterSetting> found;
    if (const libusb_interface_descriptor* alt =
            platform::FindPrinterSetting(*config, wantedInterface)) {
        // Address 0 stands for an endpoint not found yet; endpoint 0 is the control endpoint, so
        // no bulk endpoint can have it. If bulkIn stays 0, BulkRead answers EOPNOTSUPP.
        found = PrinterSetting{{alt->bInterfaceNumber, 0, 0}, alt->bAlternateSetting};
        for (int e = 0; e < alt->bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& endpoint = alt->endpoint[e];
            if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) !=
                LIBUSB_ENDPOINT_TRANSFER_TYPE_BULK) {
                continue;
            }
            uint8_t& address =
                (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN
                    ? found->endpoints.bulkIn
                    : found->endpoints.bulkOut;
            // The first bulk endpoint of each direction wins; later ones are ignored.
            if (address == 0) {
                address = endpoint.bEndpointAddress;
            }
        }
    }
    // The setting points into this descriptor, so the numbers needed are copied into found before
    // it is freed.
    libusb_free_config_descriptor(config);
    return found;
}

libusb_device* FindDevice(libusb_device** list, ssize_t count, const BusLocator& locator) {
    for (ssize_t i = 0; i < count; ++i) {
        if (libusb_get_bus_number(list[i]) == locator.bus &&
            libusb_get_device_address(list[i]) == locator.address) {
            return list[i];
        }
    }
    return nullptr;
}

int OpenDevice(libusb_device** list, ssize_t count, const BusLocator& locator,
               libusb_device_handle*& handle) {
    libusb_device* device = FindDevice(list, count, locator);
    return device ? ErrnoFromLibusb(libusb_open(device, &handle)) : ENODEV;
}

}  // namespace

// A connection uses its context until its own destructor has run, so connections must be gone
// before the transport is.
LibusbTransport::~LibusbTransport() {
    for (libusb_context* context : {context_, scanContext_}) {
        if (context) {
            libusb_exit(context);
        }
    }
}

// Works on the member itself through the reference. A failed start leaves it null, so the next
// call tries again.
libusb_context* LibusbTransport::MadeOnFirstUse(libusb_context*& context) {
    if (!context && libusb_init(&context) != 0) {
        context = nullptr;
    }
    return context;
}

std::vector<platform::UsbPrinterDevice> LibusbTransport::ListPrinters() {
    libusb_context* context = MadeOnFirstUse(scanContext_);
    return context ? platform::ScanUsbPrinters(context) : std::vector<platform::UsbPrinterDevice>();
}

int LibusbTransport::Open(const DeviceLocation& location,
                          std::unique_ptr<UsbConnection>& connection) {
    const std::optional<BusLocator> locator = ParseLocator(location.path);
    libusb_context* context = MadeOnFirstUse(context_);
    if (!locator || !context) {
        return ENODEV;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    if (count < 0) {
        return ErrnoFromLibusb(static_cast<int>(count));
    }
    libusb_device_handle* handle = nullptr;
    // An unplugged device gives ENODEV here, like a path that is no locator.
    int error = OpenDevice(list, count, *locator, handle);
    // The endpoints are looked up only after a successful open, as the handle is null otherwise.
    const std::optional<PrinterSetting> setting =
        error ? std::nullopt
              : FindPrinterEndpoints(libusb_get_device(handle), location.interfaceNumber);
    // Drops the list's device references as well; the open handle holds one of its own, so its
    // device stays valid.
    libusb_free_device_list(list, 1);
    if (error) {
        return error;
    }
    if (!setting) {
        libusb_close(handle);
        return ENODEV;
    }
    // Claiming detaches usblp; giving the interface back on close attaches it again.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    const int interfaceNumber = setting->endpoints.interfaceNumber;
    error = ErrnoFromLibusb(libusb_claim_interface(handle, interfaceNumber));
    // Setting 0 is an interface's default and needs no request. Another one can be selected only
    // once the interface is claimed, and a failure has to undo that claim before the handle is
    // closed.
    if (!error && setting->altSetting != 0) {
        error = ErrnoFromLibusb(
            libusb_set_interface_alt_setting(handle, interfaceNumber, setting->altSetting));
        if (error) {
            libusb_release_interface(handle, interfaceNumber);
        }
    }
    if (error) {
        libusb_close(handle);
        return error;
    }
    // From here the connection releases the interface and closes the handle. The assignment comes
    // last, so a failed Open leaves the caller's pointer as it was.
    connection = std::make_unique<LibusbConnection>(context, handle, setting->endpoints);
    return 0;
}

}  // namespace kestrix
