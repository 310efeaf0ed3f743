/*
 * Binds the emulator's exports for the tests and wraps the block protocol in a fixture. Calls
 * loads the library on first use, and SetUp checks the result and configures one fresh printer for
 * each test. Exchange sends its blocks through WriteBlock and collects the answer through
 * ReadSlot0, and Status is an Exchange with a fixed payload and reply size. Opening the printer is
 * left to the test, through OpenPrinter.
 */
#include "emu_test_support.h"

#include <dlfcn.h>

#include "platform/LibrarySymbols.h"

namespace kt316emu_test {
namespace {

DeviceCalls Load() {
    DeviceCalls c;
    c.handle = dlopen(KT316EMU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    // Nothing is reported here: the null handle travels to SetUp, where an assertion can fail the
    // test.
    if (c.handle == nullptr)
        return c;
    platform::BindSymbol(c.handle, "Open", c.open);
    platform::BindSymbol(c.handle, "Read", c.read);
    platform::BindSymbol(c.handle, "Write", c.write);
    platform::BindSymbol(c.handle, "DevIoCtl", c.devIoCtl);
    platform::BindSymbol(c.handle, "ReadSlot", c.readSlot);
    platform::BindSymbol(c.handle, "WriteSlot", c.writeSlot);
    platform::BindSymbol(c.handle, "StatusSlot", c.statusSlot);
    platform::BindSymbol(c.handle, "VersionSlot", c.versionSlot);
    platform::BindSymbol(c.handle, "Close", c.close);
    return c;
}

}  // namespace

const DeviceCalls& Calls() {
    static const DeviceCalls calls = Load();
    return calls;
}

Bytes Words(std::initializer_list<int32_t> words) {
    Bytes b;
    for (int32_t w : words) {
        // Shifting the unsigned value gives two's complement bytes for negative words: -2 becomes
        // FE FF FF FF.
        const auto u = static_cast<uint32_t>(w);
        for (int shift = 0; shift < 32; shift += 8)
            b.push_back(static_cast<uint8_t>(u >> shift));
    }
    return b;
}

int32_t Le32(const Bytes& b, size_t offset) {
    // Each byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by
    // 24 would not fit an int. A reply that is too short makes at() throw.
    return static_cast<int32_t>(static_cast<uint32_t>(b.at(offset)) |
                                static_cast<uint32_t>(b.at(offset + 1)) << 8 |
                                static_cast<uint32_t>(b.at(offset + 2)) << 16 |
                                static_cast<uint32_t>(b.at(offset + 3)) << 24);
}

uint16_t Le16(const Bytes& b, size_t offset) {
    return static_cast<uint16_t>(b.at(offset) | b.at(offset + 1) << 8);
}

void EmulatorTest::SetUp() {
    ASSERT_NE(dev.handle, nullptr) << dlerror();
    for (const void* fn :
         {reinterpret_cast<const void*>(dev.open), reinterpret_cast<const void*>(dev.read),
          reinterpret_cast<const void*>(dev.write), reinterpret_cast<const void*>(dev.devIoCtl),
          reinterpret_cast<const void*>(dev.readSlot), reinterpret_cast<const void*>(dev.writeSlot),
          reinterpret_cast<const void*>(dev.statusSlot),
          reinterpret_cast<const void*>(dev.versionSlot),
          reinterpret_cast<const void*>(dev.close)}) {
        ASSERT_NE(fn, nullptr);
    }
    // Adding a name that is already configured fails, so the machines are cleared first.
    kt316emu_reset();
    ASSERT_EQ(kt316emu_add_printer(kPrinter, kMachineId, KT316EMU_MODE_NORMAL), 1);
}

void EmulatorTest::TearDown() {
    kt316emu_reset();
}

int32_t EmulatorTest::OpenPrinter(const char* name) {
    return dev.open(name, KESTRIX_GENERIC_READ | KESTRIX_GENERIC_WRITE, 0, nullptr,
                    KESTRIX_OPEN_EXISTING, KESTRIX_FILE_ATTRIBUTE_NORMAL | KESTRIX_FLAG_OVERLAPPED,
                    nullptr);
}

int32_t EmulatorTest::WriteBlock(const Bytes& block) {
    uint32_t written = 0;
    return dev.writeSlot(block.data(), static_cast<uint32_t>(block.size()), &written, nullptr, 0,
                         0);
}

Bytes EmulatorTest::ReadSlot0(uint16_t value, uint32_t length, int32_t* result) {
    // The filler makes bytes that were counted but not written stand out from genuine zeros.
    Bytes b(length, 0xEE);
    uint32_t count = 0;
    const int32_t r = dev.readSlot(b.data(), length, &count, nullptr, 0, value);
    if (result != nullptr)
        *result = r;
    // Callers see only the bytes reported as read; if there are none, at(0) in Exchange throws.
    b.resize(count);
    return b;
}

Bytes EmulatorTest::Exchange(uint8_t code, const Bytes& payload, uint32_t replySize) {
    Bytes data = {0, 0, 0, 0};
    data.insert(data.end(), payload.begin(), payload.end());
    // The data block goes first, even with an empty payload, because a command block without one
    // is a violation.
    EXPECT_EQ(WriteBlock(data), 1);
    EXPECT_EQ(WriteBlock({code, 0, 0, 0}), 1);
    bool ready = false;
    // Byte 0 of the header is 0 once the reply is ready. The limit turns a machine that is never
    // ready into a failed expectation instead of an endless loop.
    for (int i = 0; i < 100 && !ready; ++i)
        ready = ReadSlot0(0, 4).at(0) == 0;
    EXPECT_TRUE(ready);
    return replySize == 0 ? Bytes{} : ReadSlot0(4, replySize);
}

Bytes EmulatorTest::Status(uint8_t modeCode) {
    // The status request takes eight payload bytes; the mode code fills the lowest byte of the
    // first word.
    return Exchange(1, {modeCode, 0, 0, 0, 0, 0, 0, 0}, 144);
}

std::vector<int32_t> EmulatorTest::ViolationKinds() const {
    std::vector<int32_t> kinds;
    Kt316EmuViolation v;
    // The first index without a record ends the list.
    for (size_t i = 0; kt316emu_violation(i, &v) == 1; ++i)
        kinds.push_back(v.kind);
    return kinds;
}

}  // namespace kt316emu_test
