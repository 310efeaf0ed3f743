/*
 * Searches from the front and returns the first match as a pointer into the caller's vector, valid
 * only until that vector reallocates.
 */
#include "platform/printers/printer_list.h"

#include "platform/printers/text_compare.h"

namespace platform {

const PrinterInfo* FindPrinter(const std::vector<PrinterInfo>& printers, std::string_view name) {
    for (const PrinterInfo& printer : printers) {
        if (EqualsNoCase(printer.name, name)) {
            return &printer;
        }
    }
    return nullptr;
}

}  // namespace platform
