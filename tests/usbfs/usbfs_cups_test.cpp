// The KT-316 on the mocked usbfs behind print queues of a real CUPS scheduler (the private one
// that with-private-cupsd starts): the program's printer scan lists the queues as the scheduler
// gives them, and Kestrix's Open finds the device behind a queue's usb:// URI.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cups_queue.h"
#include "platform/printers/system_printer_list.h"
#include "usbfs_fixture.h"

namespace usbfs {
namespace {

constexpr const char* kMakeAndModel = "Trelmar KT-316";  // the shipped PPD's
constexpr const char* kSecondMachine = "KT316-B";

class UsbfsCupsTest : public UsbfsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(HavePrivateScheduler()) << "run under tests/usbfs/with-private-cupsd";
        UsbfsTest::SetUp();
    }
};

// The scan lists each queue with the PPD's make and model as its driver and the queue's URI as
// its port; a machine with a queue is not listed a second time by itself, one without is.
TEST_F(UsbfsCupsTest, TheScanListsTheQueuesAndOnlyTheMachinesWithoutOne) {
    AddDevice(kSecondMachine, DeviceText{.serial = "KT316-0002"}, 9);
    const std::string uri = "usb://Trelmar/KT-316?serial=KT316-0001";
    const CupsQueue queue("KT-316", uri, "Workshop");
    ASSERT_TRUE(queue.Added());
    const std::vector<platform::PrinterInfo> list = Scan();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "KT-316");
    EXPECT_EQ(list[0].driverName, kMakeAndModel);
    EXPECT_EQ(list[0].portName, uri);
    EXPECT_EQ(list[0].location, "Workshop");
    EXPECT_EQ(list[0].Description(), "KT-316,Trelmar KT-316,Workshop");
    EXPECT_EQ(list[1].name, kQueuelessName);
    EXPECT_EQ(list[1].portName, "usb://Trelmar/KT-316?serial=KT316-0002");
}

struct QueueCase {
    const char* name;
    std::string uri;
    const char* machine;  // the emulator machine that answers; null: Open fails
    int interfaceClaimed;
};

// Beside the KT-316 a second machine of another model: a URI with a serial number names the
// device with that serial whatever its make and model; one without names the device by make and
// model. An interface parameter names the printer interface to claim.
TEST_F(UsbfsCupsTest, OpenFindsTheMachineBehindAQueueByItsUri) {
    const std::vector<QueueCase> cases = {
        {"serial", "usb://Trelmar/KT-316?serial=KT316-0002", kSecondMachine, kPrinterInterface},
        {"make and model only", "usb://Trelmar/KT-316", kMachine, kPrinterInterface},
        {"serial and interface", "usb://Trelmar/KT-316?serial=KT316-0001&interface=0", kMachine,
         kPrinterInterface},
        {"letter case of make and model", "usb://TRELMAR/kt-316", kMachine, kPrinterInterface},
        {"serial of no attached machine", "usb://Trelmar/KT-316?serial=KT316-0099", nullptr, -1},
        {"interface that is no printer", "usb://Trelmar/KT-316?serial=KT316-0001&interface=1",
         nullptr, -1},
    };
    MockKt316& second = AddDevice(kSecondMachine,
                                  DeviceText{.product = "KT-316S",
                                             .serial = "KT316-0002",
                                             .deviceId = "MFG:Trelmar;MDL:KT-316S;CLS:PRINTER;"},
                                  9);
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        kt316emu_clear_records();
        const CupsQueue queue("KT-316", c.uri);
        ASSERT_TRUE(queue.Added());
        const size_t claimedBefore = device_->Claimed().size() + second.Claimed().size();
        errno = 0;
        const int32_t opened = OpenAsTheProgramDoes("KT-316");
        if (!c.machine) {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(errno, ENODEV);
            EXPECT_EQ(device_->Claimed().size() + second.Claimed().size(), claimedBefore);
            continue;
        }
        ASSERT_EQ(opened, 1) << std::strerror(errno);
        MockKt316& holder = c.machine == kMachine ? *device_ : second;
        ASSERT_FALSE(holder.Claimed().empty());
        EXPECT_EQ(holder.Claimed().back(), c.interfaceClaimed);
        EXPECT_TRUE(Exchange(kStopMovement, {}, 0));
        EXPECT_EQ(ExecutedCodes(c.machine), std::vector<uint8_t>{kStopMovement});
        EXPECT_EQ(Kestrix().close(), 1);
    }
}

// A queue goes as the scheduler removes it: the same name then finds no machine.
TEST_F(UsbfsCupsTest, AQueueRemovedFromTheSchedulerNoLongerOpens) {
    {
        const CupsQueue queue("KT-316", "usb://Trelmar/KT-316?serial=KT316-0001");
        ASSERT_TRUE(queue.Added());
        ASSERT_EQ(OpenAsTheProgramDoes("KT-316"), 1) << std::strerror(errno);
        EXPECT_EQ(Kestrix().close(), 1);
    }
    errno = 0;
    EXPECT_EQ(OpenAsTheProgramDoes("KT-316"), 0);
    EXPECT_EQ(errno, ENODEV);
    // Without its queue the machine is listed, and opens, by itself again.
    ASSERT_EQ(OpenAsTheProgramDoes(kQueuelessName), 1) << std::strerror(errno);
}

}  // namespace
}  // namespace usbfs
