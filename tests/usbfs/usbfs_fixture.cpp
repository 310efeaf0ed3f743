/*
 * Puts a mocked USB device in front of a fresh emulator machine for each test. Exchange drives
 * that device through the Kestrix exports, while ExecutedCodes and StreamText ask the emulator
 * what arrived, so a test can compare both ends. The emulator's state is shared by the whole
 * process, hence the reset before and after each test.
 */
#include "usbfs_fixture.h"

namespace usbfs {

void UsbfsTest::SetUp() {
    kt316emu_reset();
    ASSERT_EQ(kt316emu_add_printer(kMachine, 7, KT316EMU_MODE_NORMAL), 1);
    device_ = std::make_unique<MockKt316>(testbed_, kMachine);
}

void UsbfsTest::TearDown() {
    // Kestrix lets go of the device while the mock behind it still exists.
    Kestrix().close();
    others_.clear();
    device_.reset();
    kt316emu_reset();
}

MockKt316& UsbfsTest::AddDevice(const std::string& machine, DeviceText text, int deviceAddress) {
    EXPECT_EQ(kt316emu_add_printer(machine.c_str(), 8, KT316EMU_MODE_NORMAL), 1);
    others_.push_back(
        std::make_unique<MockKt316>(testbed_, machine, std::move(text), 1, deviceAddress));
    return *others_.back();
}

std::optional<Bytes> UsbfsTest::Exchange(uint8_t code, const Bytes& payload, uint32_t replySize) {
    const KestrixLibrary& k = Kestrix();
    Bytes data = {0, 0, 0, 0};
    data.insert(data.end(), payload.begin(), payload.end());
    const Bytes command = {code, 0, 0, 0};
    if (!k.writeSlot(data.data(), static_cast<uint32_t>(data.size()), nullptr, nullptr, 0, 0) ||
        !k.writeSlot(command.data(), 4, nullptr, nullptr, 0, 0)) {
        return std::nullopt;
    }
    // Nonzero at first so that the loop reads at least once; 100 headers without a zero first byte
    // end in nullopt.
    uint8_t header[4] = {1};
    uint32_t count = 0;
    for (int i = 0; i < 100 && header[0] != 0; ++i) {
        if (!k.readSlot(header, 4, &count, nullptr, 0, 0) || count != 4) {
            return std::nullopt;
        }
    }
    Bytes reply(replySize);
    if (replySize > 0 &&
        (!k.readSlot(reply.data(), replySize, &count, nullptr, 0, 4) || count != replySize)) {
        return std::nullopt;
    }
    // With replySize 0, success is an optional holding empty Bytes, which still tests true, unlike
    // nullopt.
    return header[0] == 0 ? std::optional<Bytes>(reply) : std::nullopt;
}

std::vector<platform::PrinterInfo> UsbfsTest::Scan() {
    platform::SystemPrinterList printers;
    std::vector<platform::PrinterInfo> list;
    EXPECT_TRUE(printers.Enumerate(list));
    return list;
}

std::vector<uint8_t> ExecutedCodes(const std::string& machine) {
    std::vector<uint8_t> codes;
    for (size_t i = 0; i < kt316emu_request_count(); ++i) {
        Kt316EmuRequest request{};
        if (kt316emu_request(i, &request) && machine == request.printer) {
            codes.push_back(request.code);
        }
    }
    return codes;
}

std::string StreamText(const char* machine) {
    // The first call, without a buffer, serves only to get the length.
    std::string text(kt316emu_stream_text(machine, nullptr, 0), '\0');
    kt316emu_stream_text(machine, text.data(), text.size());
    return text;
}

}  // namespace usbfs
