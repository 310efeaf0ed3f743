#pragma once

#include <string>

namespace platform {

// One printer of the system printer list, in the terms the spooler used: the driver name is the
// printer's make and model, the port name where its device is reached (a device URI).
struct PrinterInfo {
    std::string name;
    std::string driverName;
    std::string portName;
    std::string location;

    // "name,make-and-model,location", the description discovery searches for the model.
    std::string Description() const;
};

}  // namespace platform
