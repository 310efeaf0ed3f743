/*
 * Adds an entry for each USB device that has a make and model but no queue. The port URIs of the
 * queues are parsed and compared with the device, and a new entry gets a name not yet in the list
 * and a URI built from the device.
 */
#include "platform/printers/usb_printer_entries.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/printers/printer_list.h"
#include "platform/printers/usb_printer_uri.h"

namespace platform {

namespace {

bool HasQueue(const std::vector<PrinterInfo>& printers, std::size_t queueCount,
              const UsbPrinterDevice& device) {
    // Only the first queueCount entries are searched. If the entries added here counted too, the
    // second of two equal devices without serial numbers would match the first one's URI and be
    // dropped.
    return std::any_of(
        printers.begin(), printers.begin() + queueCount, [&](const PrinterInfo& printer) {
            const std::optional<UsbPrinterUri> uri = ParseUsbPrinterUri(printer.portName);
            return uri && UriNamesDevice(*uri, device);
        });
}

// Entries already added are searched as well, so equal devices get different names: without serial
// numbers, two of "Trelmar KT-316" become "Trelmar KT-316" and "Trelmar KT-316 (2)".
std::string UniqueName(const std::vector<PrinterInfo>& printers, const std::string& makeModel,
                       const std::string& serial) {
    if (!FindPrinter(printers, makeModel)) {
        return makeModel;
    }
    if (!serial.empty() && !FindPrinter(printers, makeModel + " (" + serial + ")")) {
        return makeModel + " (" + serial + ")";
    }
    for (int count = 2;; ++count) {
        const std::string name = makeModel + " (" + std::to_string(count) + ")";
        if (!FindPrinter(printers, name)) {
            return name;
        }
    }
}

}  // namespace

void AppendQueuelessUsbPrinters(std::vector<PrinterInfo>& printers,
                                const std::vector<UsbPrinterDevice>& devices) {
    const std::size_t queueCount = printers.size();
    for (const UsbPrinterDevice& device : devices) {
        if (device.make.empty() || device.model.empty() || HasQueue(printers, queueCount, device)) {
            continue;
        }
        const std::string makeModel = device.make + " " + device.model;
        PrinterInfo printer;
        printer.name = UniqueName(printers, makeModel, device.serial);
        printer.driverName = makeModel;
        printer.portName = FormatUsbPrinterUri(device);
        printers.push_back(std::move(printer));
    }
}

}  // namespace platform
