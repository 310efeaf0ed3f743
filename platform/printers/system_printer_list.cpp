/*
 * Builds the list in two passes, the CUPS queues first because the USB pass compares its devices
 * with them. The libusb context is kept between enumerations and released by the destructor.
 */
#include "platform/printers/system_printer_list.h"

#include <libusb.h>

#include "platform/printers/cups_destinations.h"
#include "platform/printers/usb_printer_entries.h"
#include "platform/printers/usb_printer_scan.h"

namespace platform {

SystemPrinterList::~SystemPrinterList() {
    if (usb_) {
        libusb_exit(usb_);
    }
}

bool SystemPrinterList::Enumerate(std::vector<PrinterInfo>& printers) {
    printers.clear();
    const bool cupsRead = ReadCupsDestinations(printers);
    // After a failed start usb_ is null again, so the next enumeration retries.
    if (!usb_ && libusb_init(&usb_) != 0) {
        usb_ = nullptr;
    }
    if (usb_) {
        AppendQueuelessUsbPrinters(printers, ScanUsbPrinters(usb_));
    }
    return cupsRead || usb_ != nullptr;
}

}  // namespace platform
