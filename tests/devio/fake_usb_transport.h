#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "devio/usb_transport.h"

namespace kestrix::testing {

// One control transfer as a connection received it.
struct ControlRecord {
    int connection;
    uint8_t requestType;
    uint8_t request;
    uint16_t value;
    uint16_t index;
    uint16_t length;
    std::vector<uint8_t> data;  // the OUT stage; empty for IN transfers
};

// What the fake transport and its connections share with the test that owns it. Connections
// are numbered in the order they were opened.
class FakeUsbBus {
public:
    std::vector<platform::UsbPrinterDevice> devices;
    int openError = 0;
    std::vector<uint8_t> controlReply;  // what every IN transfer answers, cut to its length
    bool completeWritesAtOnce = false;

    std::vector<DeviceLocation> opened;
    std::vector<ControlRecord> controls;
    int liveConnections = 0;

    // Ends write number index (in submission order) from any thread.
    void EndWrite(std::size_t index, int error, uint32_t transferred);
    std::vector<uint8_t> WrittenData(std::size_t index);

private:
    friend class FakeUsbConnection;

    struct Write {
        int connection;
        std::vector<uint8_t> data;
        UsbConnection::WriteDone done;
        bool ended;
    };

    void CancelWrites(int connection);

    std::mutex mutex_;
    std::vector<Write> writes_;
};

class FakeUsbConnection final : public UsbConnection {
public:
    FakeUsbConnection(FakeUsbBus& bus, int number, int interfaceNumber);
    ~FakeUsbConnection() override;

    int InterfaceNumber() const override { return interfaceNumber_; }
    int ControlIn(const SetupPacket& setup, uint8_t* data, uint32_t* transferred) override;
    int ControlOut(const SetupPacket& setup, const uint8_t* data) override;
    int BulkRead(uint8_t* data, uint32_t length, uint32_t* transferred) override;
    int SubmitBulkWrite(std::vector<uint8_t> data, unsigned timeoutMs, WriteDone done) override;

private:
    FakeUsbBus& bus_;
    int number_;
    int interfaceNumber_;
};

class FakeUsbTransport final : public UsbTransport {
public:
    explicit FakeUsbTransport(FakeUsbBus& bus) : bus_(bus) {}

    std::vector<platform::UsbPrinterDevice> ListPrinters() override { return bus_.devices; }
    int Open(const DeviceLocation& location, std::unique_ptr<UsbConnection>& connection) override;

private:
    FakeUsbBus& bus_;
};

}  // namespace kestrix::testing
