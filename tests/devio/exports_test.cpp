/*
 * Drives the exported C calls against a CUsbPrintDevice whose printer list and USB transport are
 * fakes, so no hardware is touched. The fixture installs that device in the CDeviceIoApp singleton
 * and puts the former one back afterwards. A test opens a printer by name, makes calls, then
 * compares return values, errno, counts and KestrixOverlapped records with what FakeUsbBus
 * recorded. Overlapped writes stay pending until the test ends them through the bus, or until a
 * new Open or a Close cancels them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "devio/device_io_app.h"
#include "devio/kestrix.h"
#include "fake_usb_transport.h"
#include "fixed_printer_list.h"

namespace kestrix::testing {
namespace {

constexpr uint32_t kAccess = KESTRIX_GENERIC_READ | KESTRIX_GENERIC_WRITE;
constexpr uint32_t kFlags = KESTRIX_FILE_ATTRIBUTE_NORMAL | KESTRIX_FLAG_OVERLAPPED;

// The share mode is the 0 after kAccess, so a second open of a printer already held this way is
// refused with EBUSY, as FailedOpenKeepsTheOpenDevice checks.
int32_t OpenAsTheProgramDoes(const char* printer) {
    return Open(printer, kAccess, 0, nullptr, KESTRIX_OPEN_EXISTING, kFlags, nullptr);
}

// The acquire load keeps the reads of result, transferred and error that follow it from moving
// ahead, which matters when another thread ends the write.
int32_t Pending(const KestrixOverlapped& record) {
    return __atomic_load_n(&record.pending, __ATOMIC_ACQUIRE);
}

class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two devices differ only in location, interface number and serial, so reaching the
        // right one proves that the serial was used, and a wIndex of 0 or 1 shows which one was
        // addressed.
        bus_.devices = {{"001:004", 0, "Trelmar", "KT-316", "SN-A"},
                        {"001:007", 1, "Trelmar", "KT-316", "SN-B"}};
        // The last two entries are there to fail: Office has no usb URI, and no device on the bus
        // carries the serial SN-X.
        std::vector<platform::PrinterInfo> printers = {
            {"KT316_A", "Trelmar KT-316", "usb://Trelmar/KT-316?serial=SN-A", ""},
            {"KT316_B", "Trelmar KT-316", "usb://Trelmar/KT-316?serial=SN-B", ""},
            {"Office", "Laser 9000", "ipp://office.local/ipp/print", ""},
            {"Unplugged", "Trelmar KT-316", "usb://Trelmar/KT-316?serial=SN-X", ""},
        };
        previous_ = CDeviceIoApp::Instance().ReplaceDevice(std::make_unique<CUsbPrintDevice>(
            std::make_unique<FixedPrinterList>(std::move(printers)),
            std::make_unique<FakeUsbTransport>(bus_)));
    }

    // ReplaceDevice hands back the fake device, and the discarded result is destroyed here, while
    // bus_ still exists for the connection's destructor to use.
    void TearDown() override { CDeviceIoApp::Instance().ReplaceDevice(std::move(previous_)); }

    FakeUsbBus bus_;

private:
    std::unique_ptr<CUsbPrintDevice> previous_;
};

struct PacketCase {
    const char* name;
    std::function<int32_t()> call;
    uint8_t requestType;
    uint8_t request;
    uint16_t value;
    uint16_t length;
    std::vector<uint8_t> data;
};

TEST_F(ExportsTest, EachCallSendsItsSetupPacketToThePrinterInterface) {
    // These are static so that the lambdas below can name them without a capture. The 256 bytes of
    // reply cover the longest read in the table, 144.
    static uint8_t reply[256];
    static uint32_t count;
    static const uint8_t command[4] = {0x10, 0x20, 0x30, 0x40};
    // The first byte becomes the request and the next two the value, high byte first: F0 00 04
    // gives request 0xF0 and value 0x0004.
    static const uint8_t getHeader[3] = {0xF0, 0x00, 0x04};
    // The same three-byte header with the payload behind it, so 6 input bytes leave a transfer
    // length of 6 - 3 = 3.
    static const uint8_t setRequest[6] = {0xF0, 0x00, 0x00, 0x01, 0x02, 0x03};
    // 0xC1 and 0x41 are vendor requests to an interface, device-to-host and host-to-device. Reads
    // and writes add the slot number to 0xF0, so slot 3 expects 0xF3 and slot 7 expects 0xF7.
    const std::vector<PacketCase> cases = {
        {"ReadSlot slot 0 value 4",
         [] { return ReadSlot(reply, 4, &count, nullptr, 0, 4); },
         0xC1,
         0xF0,
         0x0004,
         4,
         {}},
        {"ReadSlot slot 3 value 0x1234",
         [] { return ReadSlot(reply, 144, &count, nullptr, 3, 0x1234); },
         0xC1,
         0xF3,
         0x1234,
         144,
         {}},
        {"WriteSlot slot 0 value 0, data after the header",
         [] { return WriteSlot(command, 4, &count, nullptr, 0, 0); },
         0x41,
         0xF0,
         0x0000,
         4,
         {0x10, 0x20, 0x30, 0x40}},
        {"WriteSlot slot 7 value 0xABCD",
         [] { return WriteSlot(command, 2, &count, nullptr, 7, 0xABCD); },
         0x41,
         0xF7,
         0xABCD,
         2,
         {0x10, 0x20}},
        {"StatusSlot slot 2",
         [] { return StatusSlot(reply, 8, &count, nullptr, 2); },
         0xC1,
         0xFA,
         0x0000,
         8,
         {}},
        {"VersionSlot",
         [] { return VersionSlot(reply, 16, &count, nullptr); },
         0xC1,
         0xFF,
         0xFFFF,
         16,
         {}},
        {"DevIoCtl get command",
         [] {
             return DevIoCtl(KESTRIX_IOCTL_VENDOR_GET_COMMAND, getHeader, 3, reply, 4, &count,
                             nullptr);
         },
         0xC1,
         0xF0,
         0x0004,
         4,
         {}},
        {"DevIoCtl set command",
         [] {
             return DevIoCtl(KESTRIX_IOCTL_VENDOR_SET_COMMAND, setRequest, 6, nullptr, 0, &count,
                             nullptr);
         },
         0x41,
         0xF0,
         0x0000,
         3,
         {0x01, 0x02, 0x03}},
    };
    // KT316_B's printer interface is number 1, so wIndex shows it.
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_B"), 1);
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.name);
        bus_.controls.clear();
        EXPECT_EQ(c.call(), 1);
        ASSERT_EQ(bus_.controls.size(), 1u);
        const ControlRecord& sent = bus_.controls[0];
        EXPECT_EQ(sent.requestType, c.requestType);
        EXPECT_EQ(sent.request, c.request);
        EXPECT_EQ(sent.value, c.value);
        EXPECT_EQ(sent.index, 1);
        EXPECT_EQ(sent.length, c.length);
        EXPECT_EQ(sent.data, c.data);
    }
}

TEST_F(ExportsTest, ReadSlotFillsTheCallersBufferAndCount) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    // Six bytes are on offer but the call asks for 4, so the fake cuts its answer and 0x55 and
    // 0x66 must not be counted.
    bus_.controlReply = {0x01, 0x00, 0x00, 0x80, 0x55, 0x66};
    uint8_t buffer[4] = {};
    uint32_t count = 99;
    EXPECT_EQ(ReadSlot(buffer, sizeof buffer, &count, nullptr, 0, 0), 1);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{1, 0, 0, 0x80}));
    ASSERT_EQ(bus_.controls.size(), 1u);
    EXPECT_EQ(bus_.controls[0].index, 0);
}

TEST_F(ExportsTest, SlotAboveSevenFailsWithoutATransfer) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    uint8_t buffer[4] = {};
    uint32_t count = 99;
    // Seven is the highest slot. Keeping only the low three bits would turn 8 into slot 0 and
    // 0xFFFFFFFF into slot 7, so both must be refused before the bus sees a transfer.
    EXPECT_EQ(ReadSlot(buffer, 4, &count, nullptr, 8, 4), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(ReadSlot(buffer, 4, &count, nullptr, 0xFFFFFFFFu, 4), 0);
    EXPECT_EQ(StatusSlot(buffer, 4, &count, nullptr, 8), 0);
    count = 99;
    EXPECT_EQ(WriteSlot(buffer, 4, &count, nullptr, 8, 0), 0);
    EXPECT_EQ(count, 99u);  // WriteSlot never writes its count
    EXPECT_TRUE(bus_.controls.empty());
}

TEST_F(ExportsTest, DevIoCtlRefusesEveryOtherControlCode) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    const uint8_t header[3] = {0xF0, 0x00, 0x00};
    uint8_t out[4];
    uint32_t count = 0;
    for (const uint32_t code : {0u, 0x220034u, 0x220040u, 0x22003Du}) {
        errno = 0;
        EXPECT_EQ(DevIoCtl(code, header, 3, out, 4, &count, nullptr), 0) << code;
        EXPECT_EQ(errno, EINVAL);
    }
    // The right code with a two-byte header is refused as well, since request and value together
    // take three bytes.
    EXPECT_EQ(DevIoCtl(KESTRIX_IOCTL_VENDOR_GET_COMMAND, header, 2, out, 4, &count, nullptr), 0);
    EXPECT_TRUE(bus_.controls.empty());
}

TEST_F(ExportsTest, CallsWithoutAnOpenDeviceFail) {
    uint8_t buffer[4];
    uint32_t count = 99;
    errno = 0;
    EXPECT_EQ(ReadSlot(buffer, 4, &count, nullptr, 0, 0), 0);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Write(buffer, 4, &count, nullptr), 0);
    EXPECT_EQ(Close(), 1);
    EXPECT_EQ(Close(), 1);
}

TEST_F(ExportsTest, OpenFindsTheDeviceBySerialAndClaimsItsInterface) {
    // The name differs from the listed KT316_B in letter case only. The serial SN-B in that
    // entry's URI then leads to 001:007, interface 1.
    ASSERT_EQ(OpenAsTheProgramDoes("kt316_b"), 1);
    ASSERT_EQ(bus_.opened.size(), 1u);
    EXPECT_EQ(bus_.opened[0], (DeviceLocation{"001:007", 1}));
}

TEST_F(ExportsTest, FailedOpenKeepsTheOpenDevice) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    errno = 0;
    EXPECT_EQ(OpenAsTheProgramDoes("No Such Printer"), 0);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(OpenAsTheProgramDoes("Office"), 0);
    EXPECT_EQ(OpenAsTheProgramDoes("Unplugged"), 0);
    EXPECT_EQ(OpenAsTheProgramDoes(nullptr), 0);
    EXPECT_EQ(OpenAsTheProgramDoes("KT316_A"), 0);  // held without sharing
    EXPECT_EQ(errno, EBUSY);
    // Now the transport itself refuses, after the lookup of KT316_B has succeeded, so errno must
    // carry the transport's code.
    bus_.openError = EACCES;
    EXPECT_EQ(OpenAsTheProgramDoes("KT316_B"), 0);
    EXPECT_EQ(errno, EACCES);

    EXPECT_EQ(bus_.liveConnections, 1);
    uint8_t buffer[4];
    uint32_t count = 0;
    EXPECT_EQ(ReadSlot(buffer, 4, &count, nullptr, 0, 0), 1);
    ASSERT_EQ(bus_.controls.size(), 1u);
    // Connection 0 comes from the first Open; the refused open of KT316_B took number 1 on the
    // bus.
    EXPECT_EQ(bus_.controls[0].connection, 0);
}

TEST_F(ExportsTest, SuccessfulOpenClosesThePreviousDevice) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    KestrixOverlapped record{};
    const char text[] = "!MC0;";
    // With a record, 0 does not mean failure here: the write is under way, and the pending flag
    // tells the two apart.
    EXPECT_EQ(Write(text, 5, nullptr, &record), 0);
    ASSERT_EQ(Pending(record), 1);

    ASSERT_EQ(OpenAsTheProgramDoes("KT316_B"), 1);
    EXPECT_EQ(bus_.liveConnections, 1);
    // Opening KT316_B destroys the first connection, whose destructor cancels its writes, so the
    // record must be finished by the time Open returns.
    EXPECT_EQ(Pending(record), 0);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.error, ECANCELED);
    uint8_t buffer[4];
    uint32_t count = 0;
    EXPECT_EQ(ReadSlot(buffer, 4, &count, nullptr, 0, 0), 1);
    ASSERT_EQ(bus_.controls.size(), 1u);
    EXPECT_EQ(bus_.controls[0].connection, 1);
}

TEST_F(ExportsTest, OverlappedWriteIsPendingUntilTheEventThreadEndsIt) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    KestrixOverlapped record{};
    char text[] = "!RD1;!MC1;";
    uint32_t written = 99;
    errno = 0;
    EXPECT_EQ(Write(text, 10, &written, &record), 0);
    EXPECT_EQ(errno, EINPROGRESS);
    EXPECT_EQ(Pending(record), 1);
    std::memset(text, 'x', 10);  // the caller may reuse its buffer at once

    std::thread eventThread([this] { bus_.EndWrite(0, 0, 10); });
    eventThread.join();
    EXPECT_EQ(Pending(record), 0);
    EXPECT_EQ(record.result, 1);
    EXPECT_EQ(record.transferred, 10u);
    EXPECT_EQ(record.error, 0);
    // The bus still holds the original text although the buffer was filled with x after Write, so
    // the data was copied during the call.
    const std::vector<uint8_t> sent = bus_.WrittenData(0);
    EXPECT_EQ(std::string(sent.begin(), sent.end()), "!RD1;!MC1;");
}

TEST_F(ExportsTest, FailedOverlappedWriteShowsItsError) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    KestrixOverlapped record{};
    EXPECT_EQ(Write("SP1;\r", 5, nullptr, &record), 0);
    std::thread eventThread([this] { bus_.EndWrite(0, ENODEV, 0); });
    eventThread.join();
    EXPECT_EQ(Pending(record), 0);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.error, ENODEV);
}

TEST_F(ExportsTest, WriteWithoutARecordWaitsForTheEnd) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    // Without a record Write blocks until the transfer ends, and no second thread ends it here, so
    // the bus has to complete it during submission.
    bus_.completeWritesAtOnce = true;
    uint32_t written = 0;
    EXPECT_EQ(Write("!PS;", 4, &written, nullptr), 1);
    EXPECT_EQ(written, 4u);
}

TEST_F(ExportsTest, CloseCancelsAPendingWriteAndWaitsForIt) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    KestrixOverlapped record{};
    EXPECT_EQ(Write("!MC1;", 5, nullptr, &record), 0);
    ASSERT_EQ(Pending(record), 1);
    EXPECT_EQ(Close(), 1);
    EXPECT_EQ(Pending(record), 0);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.error, ECANCELED);
    EXPECT_EQ(bus_.liveConnections, 0);
    EXPECT_EQ(Close(), 1);
}

TEST_F(ExportsTest, ReadFailsClearlyWithoutABulkInEndpoint) {
    ASSERT_EQ(OpenAsTheProgramDoes("KT316_A"), 1);
    uint8_t buffer[8];
    uint32_t count = 99;
    errno = 0;
    EXPECT_EQ(Read(buffer, sizeof buffer, &count, nullptr), 0);
    EXPECT_EQ(errno, EOPNOTSUPP);
    EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace kestrix::testing
