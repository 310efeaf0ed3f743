/*
 * Sends a firmware file through SendFirmware() to an emulated boot loader and checks the bytes
 * that arrive, the number of writes and the result, 0 or 8. The fixture sets up a second machine
 * object on a printer in update mode, with the device layer and profile of the base fixture, and
 * writes a generated image to a file. The tests then set emulator faults or close the machine
 * during the transfer.
 */
#include <string>

#include <gtest/gtest.h>

#include <QTimer>

#include "tests/machine/MachineTestSupport.h"

namespace {

// A machine that started in its update mode, behind a printer of its own.
class FirmwareTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        ASSERT_TRUE(m_files.IsValid());
        m_bootPrinter = m_printer + " boot";
        ASSERT_EQ(kt316emu_add_printer(m_bootPrinter.c_str(), 0, KT316EMU_MODE_UPDATE), 1);
        const QString printer = QString::fromStdString(m_bootPrinter);
        ASSERT_EQ(m_devIo.OpenDevice(printer), 1);
        ASSERT_EQ(m_boot.Initialize(printer, &m_profile, &m_bootSettings, &m_bootStatus, &m_devIo),
                  0);
        ASSERT_EQ(m_boot.m_updateMode, 1);
        // Drops the calls made by Initialize(), so that the write counts in the tests cover the
        // transfer alone.
        kt316emu_clear_records();
        for (int i = 0; i < 10000; ++i) {
            // The i / 256 term tells the blocks apart: 4096 * 7 is a multiple of 256, so without
            // it byte 4096 would equal byte 0. With it they are 16 and 0.
            m_firmware.push_back(static_cast<char>(i * 7 + i / 256));
        }
        m_path = m_files.Write("main.mot", m_firmware);
    }

    std::string BootStream() const {
        // The first call, without a buffer, gives the length. The image starts with a zero byte,
        // so its end cannot be found by a terminator.
        std::string text(kt316emu_stream_text(m_bootPrinter.c_str(), nullptr, 0), '\0');
        kt316emu_stream_text(m_bootPrinter.c_str(), text.data(), text.size());
        return text;
    }

    JobFolder m_files;
    std::string m_bootPrinter;
    TestMachine m_boot;
    MachineParam m_bootSettings;
    MachineStatus m_bootStatus;
    std::string m_firmware;
    QString m_path;
};

TEST_F(FirmwareTest, TheFileArrivesByteForByteInBlocks) {
    EXPECT_EQ(m_boot.SendFirmware(m_path), 0);
    EXPECT_EQ(BootStream(), m_firmware);
    // The 10000 bytes go out as 4096, 4096 and 1808.
    EXPECT_EQ(WrittenTexts().size(), 3u);
}

TEST_F(FirmwareTest, AFailedWriteStopsTheTransferAndIsReported) {
    ASSERT_EQ(kt316emu_set_fault(m_bootPrinter.c_str(), KT316EMU_FAULT_UNPLUG_AT_CALL, 2), 1);
    EXPECT_EQ(m_boot.SendFirmware(m_path), 8);
    EXPECT_EQ(BootStream(), m_firmware.substr(0, 4096));
    // The failed second write is recorded too, though only the first block arrived.
    EXPECT_EQ(WrittenTexts().size(), 2u);
    EXPECT_EQ(m_boot.m_updateMode, 1);
}

// Nothing polls in update mode: a block the boot loader never takes ends the transfer after a
// bounded time instead of holding the dialog (and its EXIT) for good.
TEST_F(FirmwareTest, ABlockTheBootLoaderNeverTakesEndsTheTransfer) {
    ASSERT_EQ(kt316emu_set_fault(m_bootPrinter.c_str(), KT316EMU_FAULT_WRITE_PENDING_FOREVER, 0),
              1);
    const std::int64_t start = m_clock.NowMs();
    EXPECT_EQ(m_boot.SendFirmware(m_path), 8);
    EXPECT_LT(m_clock.NowMs() - start, 15000);
    EXPECT_EQ(WrittenTexts().size(), 1u);
    EXPECT_EQ(m_boot.WriteState(), 0);
    kt316emu_clear_faults(m_bootPrinter.c_str());
}

// Closed while a block goes out or between blocks: the transfer ends at once, refused, and
// nothing more reaches the boot loader.
TEST_F(FirmwareTest, AClosedMachineEndsTheTransferAtOnce) {
    for (const bool blockPending : {false, true}) {
        kt316emu_clear_records();
        TestMachine boot;
        MachineParam settings;
        MachineStatus status;
        const QString printer = QString::fromStdString(m_bootPrinter);
        ASSERT_EQ(boot.Initialize(printer, &m_profile, &settings, &status, &m_devIo), 0);
        if (blockPending) {
            ASSERT_EQ(
                kt316emu_set_fault(m_bootPrinter.c_str(), KT316EMU_FAULT_WRITE_PENDING_FOREVER, 0),
                1);
        }
        std::size_t callsAtClose = 0;
        std::int64_t closedAt = -1;
        // Fires only if SendFirmware() dispatches events while it works; otherwise closedAt stays
        // -1 and the check below fails.
        QTimer::singleShot(0, [&] {
            boot.StopPolling();
            boot.Finalize();
            closedAt = m_clock.NowMs();
            callsAtClose = kt316emu_call_count();
        });
        EXPECT_EQ(boot.SendFirmware(m_path), 8) << blockPending;
        ASSERT_GE(closedAt, 0) << blockPending;
        EXPECT_LT(m_clock.NowMs() - closedAt, 100) << blockPending;
        EXPECT_EQ(kt316emu_call_count(), callsAtClose) << blockPending;
        EXPECT_EQ(WrittenTexts().size(), 1u) << blockPending;
        kt316emu_clear_faults(m_bootPrinter.c_str());
        // Finalize() ran inside the transfer; this step comes after SendFirmware() has returned.
        boot.Finalize2();
    }
}

TEST_F(FirmwareTest, NothingIsSentOutsideUpdateModeOrWithoutAFile) {
    EXPECT_EQ(m_boot.SendFirmware(m_files.Path("missing.mot")), 8);
    EXPECT_EQ(m_boot.SendFirmware(QString()), 8);
    // The path is valid here, so the refusal comes from m_machine not being in update mode.
    EXPECT_EQ(m_machine.SendFirmware(m_path), 8);
    EXPECT_TRUE(WrittenTexts().empty());
}

}  // namespace
