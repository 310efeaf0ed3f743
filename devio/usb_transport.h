#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printers/usb_printer_device.h"

namespace kestrix {

// Where a device is opened: a bus locator ("BBB:DDD") or a device path found in a registry, and
// the printer interface to claim (-1: the device's first printer-class interface).
struct DeviceLocation {
    std::string path;
    int interfaceNumber = -1;

    bool operator==(const DeviceLocation&) const = default;
};

// The eight bytes of a control transfer's set-up stage; length is wLength.
struct SetupPacket {
    uint8_t requestType;
    uint8_t request;
    uint16_t value;
    uint16_t index;
    uint16_t length;
};

// One opened device with its printer interface claimed. Every call returns 0 or an errno value.
// Destroying it cancels the bulk writes under way, waits a bounded time until each has reported
// its end (ending those that have not itself), and gives the interface back to the kernel driver.
class UsbConnection {
public:
    // Called once per write, on the transport's event thread or at once; error 0 means done. It
    // may run under the connection's lock, so it must not call back into the connection.
    using WriteDone = std::function<void(int error, uint32_t transferred)>;

    virtual ~UsbConnection() = default;

    virtual int InterfaceNumber() const = 0;
    virtual int ControlIn(const SetupPacket& setup, uint8_t* data, uint32_t* transferred) = 0;
    virtual int ControlOut(const SetupPacket& setup, const uint8_t* data) = 0;
    // EOPNOTSUPP when the interface has no bulk-in endpoint.
    virtual int BulkRead(uint8_t* data, uint32_t length, uint32_t* transferred) = 0;
    // Keeps data until done has been called; done is not called when submitting fails. A write
    // still under way after timeoutMs (0: no limit) ends with ETIMEDOUT.
    virtual int SubmitBulkWrite(std::vector<uint8_t> data, unsigned timeoutMs, WriteDone done) = 0;
};

class UsbTransport {
public:
    virtual ~UsbTransport() = default;

    virtual std::vector<platform::UsbPrinterDevice> ListPrinters() = 0;
    virtual int Open(const DeviceLocation& location,
                     std::unique_ptr<UsbConnection>& connection) = 0;
};

}  // namespace kestrix
