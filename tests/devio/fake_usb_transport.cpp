/*
 * Plays a USB stack in memory: the transport records each attempt to open and hands out
 * connections that log control transfers and queue bulk writes in the shared FakeUsbBus. A queued
 * write ends once, through EndWrite or CancelWrites, and both run its callback after releasing the
 * mutex. That mutex guards the write list only; the bus's other fields are read and written
 * without it.
 */
#include "fake_usb_transport.h"

#include <algorithm>
#include <cerrno>

namespace kestrix::testing {

void FakeUsbBus::EndWrite(std::size_t index, int error, uint32_t transferred) {
    UsbConnection::WriteDone done;
    {
        const std::lock_guard lock(mutex_);
        Write& write = writes_.at(index);
        // The flag is tested and set under one lock, so when EndWrite and a cancel race for the
        // same write, done runs only once.
        if (write.ended) {
            return;
        }
        write.ended = true;
        done = std::move(write.done);
    }
    // Called unlocked, because a callback that came back into EndWrite or WrittenData would block
    // on mutex_.
    done(error, transferred);
}

std::vector<uint8_t> FakeUsbBus::WrittenData(std::size_t index) {
    const std::lock_guard lock(mutex_);
    return writes_.at(index).data;
}

void FakeUsbBus::CancelWrites(int connection) {
    std::vector<UsbConnection::WriteDone> cancelled;
    {
        const std::lock_guard lock(mutex_);
        for (Write& write : writes_) {
            if (write.connection == connection && !write.ended) {
                write.ended = true;
                cancelled.push_back(std::move(write.done));
            }
        }
    }
    for (UsbConnection::WriteDone& done : cancelled) {
        done(ECANCELED, 0);
    }
}

FakeUsbConnection::FakeUsbConnection(FakeUsbBus& bus, int number, int interfaceNumber)
    : bus_(bus), number_(number), interfaceNumber_(interfaceNumber) {
    ++bus_.liveConnections;
}

FakeUsbConnection::~FakeUsbConnection() {
    // The callbacks run on the destroying thread, so no write of this connection is still pending
    // once the destructor returns.
    bus_.CancelWrites(number_);
    --bus_.liveConnections;
}

int FakeUsbConnection::ControlIn(const SetupPacket& setup, uint8_t* data, uint32_t* transferred) {
    bus_.controls.push_back(
        {number_, setup.requestType, setup.request, setup.value, setup.index, setup.length, {}});
    const std::size_t count = std::min<std::size_t>(setup.length, bus_.controlReply.size());
    std::copy_n(bus_.controlReply.begin(), count, data);
    *transferred = static_cast<uint32_t>(count);
    return 0;
}

int FakeUsbConnection::ControlOut(const SetupPacket& setup, const uint8_t* data) {
    bus_.controls.push_back({number_, setup.requestType, setup.request, setup.value, setup.index,
                             setup.length, std::vector<uint8_t>(data, data + setup.length)});
    return 0;
}

int FakeUsbConnection::BulkRead(uint8_t*, uint32_t, uint32_t* transferred) {
    *transferred = 0;
    return EOPNOTSUPP;
}

int FakeUsbConnection::SubmitBulkWrite(std::vector<uint8_t> data, unsigned, WriteDone done) {
    // Taken now because data is moved into the queue below.
    const uint32_t size = static_cast<uint32_t>(data.size());
    std::size_t index;
    {
        const std::lock_guard lock(bus_.mutex_);
        index = bus_.writes_.size();
        bus_.writes_.push_back({number_, std::move(data), std::move(done), false});
    }
    if (bus_.completeWritesAtOnce) {
        bus_.EndWrite(index, 0, size);
    }
    return 0;
}

int FakeUsbTransport::Open(const DeviceLocation& location,
                           std::unique_ptr<UsbConnection>& connection) {
    bus_.opened.push_back(location);
    if (bus_.openError) {
        return bus_.openError;
    }
    // Counts attempts, so a refused open uses up a number too. A location with interface number -1
    // is served as interface 0.
    const int number = static_cast<int>(bus_.opened.size()) - 1;
    connection =
        std::make_unique<FakeUsbConnection>(bus_, number, std::max(location.interfaceNumber, 0));
    return 0;
}

}  // namespace kestrix::testing
