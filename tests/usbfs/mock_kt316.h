// A KT-316 on a mocked usbfs: umockdev's test bed shows it in sysfs and /dev/bus/usb, and an
// ioctl handler answers what libusb asks of its device node. Control transfers and bulk-out
// URBs reach the machine emulator (libkt316emu.so) as its vendor requests and streamed text.
// The process must run under umockdev's preload (see usbfs_main.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devio/kestrix.h"

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

namespace usbfs {

// The printer interface of the mocked device and its bulk-out endpoint.
constexpr int kPrinterInterface = 0;
constexpr uint8_t kBulkOut = 0x01;

// One control transfer as the device saw it.
struct ControlRecord {
    uint8_t requestType;
    uint8_t request;
    uint16_t value;
    uint16_t index;
    uint16_t length;
    std::vector<uint8_t> data;  // the OUT stage
};

struct DeviceText {
    std::string manufacturer = "Trelmar";
    std::string product = "KT-316";
    std::string serial = "KT316-0001";
    // The IEEE 1284 device id answered to GET_DEVICE_ID; empty: the request stalls.
    std::string deviceId = "MFG:Trelmar;MDL:KT-316;CMD:TQL-1;CLS:PRINTER;";
};

// The mocked sysfs and /dev of the process; the devices added to it go with it. libusb listens
// for the uevents of the first test bed of the process only, so a process has one (Shared).
class MockTestbed {
public:
    MockTestbed();
    ~MockTestbed();
    MockTestbed(const MockTestbed&) = delete;
    MockTestbed& operator=(const MockTestbed&) = delete;

    static MockTestbed& Shared();

    UMockdevTestbed* Get() const { return testbed_; }

private:
    UMockdevTestbed* testbed_;
};

class MockKt316 {
public:
    // emulatorPrinter is the emulator machine behind the device (kt316emu_add_printer).
    MockKt316(MockTestbed& testbed, std::string emulatorPrinter, DeviceText text = {},
              int busNumber = 1, int deviceAddress = 5);
    ~MockKt316();
    MockKt316(const MockKt316&) = delete;
    MockKt316& operator=(const MockKt316&) = delete;

    // Faults. Unplug: every later ioctl fails with ENODEV, writes under way end with ESHUTDOWN
    // and the device leaves sysfs. Hold writes: bulk-out URBs are taken but never end.
    // Ignore discards: a cancelled URB is never given back. Stall controls: every control
    // transfer ends with a stall. Hold controls: control transfers are taken but the device
    // never answers them. Claimed elsewhere: another process holds the printer interface, so
    // claiming it fails with EBUSY as the kernel answers then.
    void Unplug();
    void SetHoldWrites(bool on);
    void SetIgnoreDiscards(bool on);
    void SetStallControls(bool on);
    void SetHoldControls(bool on);
    void SetClaimedElsewhere(bool on);

    std::vector<ControlRecord> Controls();
    // Vendor-type control transfers only (requests of the slot protocol).
    std::vector<ControlRecord> VendorControls();
    std::vector<int> Claimed();   // interfaces claimed, in order
    std::vector<int> Released();  // interfaces released, in order
    bool KernelDriverAttached();
    int DiscardedWrites();    // bulk-out URBs cancelled by the host
    int DiscardedControls();  // control URBs cancelled by the host

private:
    // A URB belongs to the open device file it was submitted on: only that one reaps it.
    struct Urb {
        UMockdevIoctlClient* client;
        UMockdevIoctlData* data;  // the URB, its buffer resolved
        std::unique_ptr<KestrixOverlapped> record;
        bool handedToMachine = false;
    };
    // Its end, written into the URB only when it is reaped: on the test bed's thread, which alone
    // touches the URB's memory.
    struct EndedUrb {
        UMockdevIoctlClient* client;
        UMockdevIoctlData* data;
        int status;
        int actual;
    };

    static int HandleIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client,
                           MockKt316* self);
    static void OnConnected(UMockdevIoctlBase* handler, UMockdevIoctlClient* client,
                            MockKt316* self);
    static void OnVanished(UMockdevIoctlBase* handler, UMockdevIoctlClient* client,
                           MockKt316* self);
    bool Handle(UMockdevIoctlClient* client);
    void Submit(UMockdevIoctlClient* client);
    void Reap(UMockdevIoctlClient* client);
    void Discard(UMockdevIoctlClient* client);
    int Control(uint8_t* buffer, int length, int& actual);
    void BulkOut(Urb urb);
    void CollectFinishedWrites();
    void RemoveFromTestbed();
    // A closed device file takes what it left under way with it.
    void ForgetUrbsOf(UMockdevIoctlClient* client);
    void Finish(UMockdevIoctlClient* client, UMockdevIoctlData* urb, int status, int actual);

    std::string printer_;
    DeviceText text_;
    std::string sysfsPath_;
    std::string devnode_;
    UMockdevTestbed* testbed_ = nullptr;
    UMockdevIoctlBase* handler_ = nullptr;

    std::mutex mutex_;
    bool unplugged_ = false;
    bool holdWrites_ = false;
    bool ignoreDiscards_ = false;
    bool stallControls_ = false;
    bool holdControls_ = false;
    bool claimedElsewhere_ = false;
    bool driverAttached_ = true;
    int clients_ = 0;
    int discarded_ = 0;
    int discardedControls_ = 0;
    std::list<Urb> flying_;       // URBs taken and not yet ended: writes, held controls, reads
    std::deque<EndedUrb> ended_;  // URBs to hand back on their file's next reap
    std::list<std::unique_ptr<KestrixOverlapped>> spentRecords_;  // the emulator may still write
    std::vector<ControlRecord> controls_;
    std::vector<int> claimed_;
    std::vector<int> released_;
};

}  // namespace usbfs
