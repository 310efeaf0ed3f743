#pragma once

#include "platform/printers/printer_list.h"

struct libusb_context;

namespace platform {

// The CUPS destinations, then the USB printer-class devices that have no queue.
class SystemPrinterList final : public PrinterList {
public:
    SystemPrinterList() = default;
    ~SystemPrinterList() override;
    SystemPrinterList(const SystemPrinterList&) = delete;
    SystemPrinterList& operator=(const SystemPrinterList&) = delete;

    bool Enumerate(std::vector<PrinterInfo>& printers) override;

private:
    libusb_context* usb_ = nullptr;  // made on the first enumeration
};

}  // namespace platform
