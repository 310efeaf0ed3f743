/*
 * Joins name, driver name and location with commas, empty ones included.
 */
#include "platform/printers/printer_info.h"

namespace platform {

std::string PrinterInfo::Description() const {
    return name + "," + driverName + "," + location;
}

}  // namespace platform
