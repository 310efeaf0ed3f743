// The real machine object sends a short native job through the built libkestrix.so, with its
// real libusb transport, to the KT-316 on the mocked usbfs.
#include <gtest/gtest.h>

#include <string>

#include "../machine/FakeClock.h"
#include "../machine/MachineTestSupport.h"
#include "usbfs_fixture.h"

namespace usbfs {
namespace {

class UsbfsMachineTest : public UsbfsTest {
protected:
    FakeClock m_clock;
    RecordingLog m_log;
    ScriptedUi m_ui;
    FakeConverter m_converter;
    MachineProfile m_profile;
    MachineParam m_settings;
    MachineStatus m_status;
    CDevIoLib m_devIo;
    TestMachine m_machine;
};

TEST_F(UsbfsMachineTest, ANativeJobReachesTheMachineThroughKestrixAndTheMockedUsbfs) {
    // A small inbox, so that the job waits on the machine as a real one would make it.
    ASSERT_EQ(kt316emu_set_stream(kMachine, 1000, 1024), 1);
    const QString printer = QString::fromLatin1(kQueuelessName);
    ASSERT_EQ(m_devIo.LoadDeviceLibrary(QStringLiteral(KESTRIX_LIBRARY_PATH)), 1);
    ASSERT_EQ(m_devIo.OpenDevice(printer), 1);
    ConverterApi::SetLibraryName(FakeConverter::Path());
    m_profile.spindleProfiles[0] =
        SpindleProfile{.nMinRev = 5000, .nMaxRev = 50000, .nRevReso = 100};
    ASSERT_EQ(m_machine.Initialize(printer, &m_profile, &m_settings, &m_status, &m_devIo), 0);
    m_settings.dwCommandSet = 0;
    std::string job;
    for (int i = 0; i < 300; ++i) {
        job += "!ZEX" + std::to_string(i * 10) + "Y" + std::to_string(i * 5) + ";\r\n";
    }
    JobFolder files;
    ASSERT_TRUE(files.IsValid());
    m_machine.SetOutputFileList({files.Write("job.tql", job)}, 0);
    PanelTimers panel(m_machine, m_status);
    EXPECT_EQ(m_machine.StartOutput(), 0);
    EXPECT_TRUE(m_status.errorIds.isEmpty());
    EXPECT_EQ(StreamText(kMachine), job);
    EXPECT_GT(panel.Ticks(), 0);
    EXPECT_EQ(m_machine.WriteState(), 0);
    EXPECT_EQ(m_devIo.CloseDevice(), 1);
    EXPECT_EQ(kt316emu_violation_count(), 0u);
}

}  // namespace
}  // namespace usbfs
