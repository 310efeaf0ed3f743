#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "devio/device_lookup.h"
#include "devio/kestrix.h"
#include "devio/usb_transport.h"
#include "platform/printers/printer_list.h"

namespace kestrix {

// The one device of the process. Each call returns 1 for success, or 0 with errno set (and a
// given overlapped record finished with that error); counts it reports are 0 on failure. Calls
// from several threads are taken one at a time: Close never pulls the connection from under a
// transfer that is running.
class CUsbPrintDevice {
public:
    // Without a registry the device is found through the printer's usb:// port.
    CUsbPrintDevice(std::unique_ptr<platform::PrinterList> printers,
                    std::unique_ptr<UsbTransport> transport,
                    std::unique_ptr<RegistryBackend> registry = nullptr);
    ~CUsbPrintDevice();
    CUsbPrintDevice(const CUsbPrintDevice&) = delete;
    CUsbPrintDevice& operator=(const CUsbPrintDevice&) = delete;

    // A failed open leaves the open device as it was; a successful one closes it.
    int32_t Open(const char* printerName, uint32_t flagsAndAttributes);
    int32_t Read(void* buffer, uint32_t length, uint32_t* bytesRead, KestrixOverlapped* overlapped);
    int32_t Write(const void* buffer, uint32_t length, uint32_t* bytesWritten,
                  KestrixOverlapped* overlapped);
    int32_t DevIoCtl(uint32_t controlCode, const void* inBuffer, uint32_t inLength, void* outBuffer,
                     uint32_t outLength, uint32_t* bytesReturned, KestrixOverlapped* overlapped);
    int32_t Close();

private:
    void CloseLocked();
    std::optional<DeviceLocation> FindDevice(const char* printerName);
    int32_t WriteAndWait(std::vector<uint8_t> data, uint32_t* bytesWritten,
                         KestrixOverlapped* overlapped);
    int VendorControl(uint32_t controlCode, const uint8_t* in, uint32_t inLength, uint8_t* out,
                      uint32_t outLength, uint32_t& transferred);

    std::unique_ptr<platform::PrinterList> printers_;
    std::unique_ptr<UsbTransport> transport_;
    std::unique_ptr<RegistryBackend> registry_;
    std::mutex mutex_;  // guards the connection and what belongs to it
    std::unique_ptr<UsbConnection> connection_;
    DeviceLocation location_;
    bool overlapped_ = false;
};

}  // namespace kestrix
