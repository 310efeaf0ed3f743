#pragma once

#include <string_view>
#include <vector>

#include "platform/printers/printer_info.h"

namespace platform {

// The printers of the system, in the place of the print spooler's enumeration.
class PrinterList {
public:
    virtual ~PrinterList() = default;

    // Fills printers in the system's order; false when no printer source could be read.
    virtual bool Enumerate(std::vector<PrinterInfo>& printers) = 0;
};

// The printer named name (printer names ignore letter case), or null.
const PrinterInfo* FindPrinter(const std::vector<PrinterInfo>& printers, std::string_view name);

}  // namespace platform
