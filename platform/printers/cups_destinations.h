#pragma once

#include <vector>

#include "platform/printers/printer_info.h"

namespace platform {

// Appends the CUPS destinations (instances left out: they share their printer's device):
// printer-make-and-model as driver name, device-uri as port name, printer-location.
// False when the scheduler could not be asked.
bool ReadCupsDestinations(std::vector<PrinterInfo>& printers);

}  // namespace platform
