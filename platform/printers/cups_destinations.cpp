/*
 * Asks CUPS for its destinations and turns those that are not instances into list entries, filling
 * make, port and location from the destination's options.
 */
#include "platform/printers/cups_destinations.h"

#include <cups/cups.h>

namespace platform {

namespace {

// cupsGetOption gives null for an option that is not set; an empty string stands for it here.
std::string Option(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

}  // namespace

bool ReadCupsDestinations(std::vector<PrinterInfo>& printers) {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // A system without printers also gives a count of zero, so only a status beyond the successful
    // ones counts as a failure.
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance) {
            continue;
        }
        PrinterInfo printer;
        printer.name = dest.name;
        printer.driverName = Option(dest, "printer-make-and-model");
        printer.portName = Option(dest, "device-uri");
        printer.location = Option(dest, "printer-location");
        printers.push_back(std::move(printer));
    }
    cupsFreeDests(count, dests);
    return true;
}

}  // namespace platform
