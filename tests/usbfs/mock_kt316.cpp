/*
 * Plays a USB printer on a umockdev testbed by answering the usbfs ioctls of its clients and
 * passing vendor requests and bulk writes on to an emulator library. A submitted URB sits in
 * flying_ while it is under way and in ended_ once it has a status, and Reap hands it back from
 * there. The entries own a reference to the URB data until it is reaped, forgotten or the mock is
 * destroyed. mutex_ guards the lists, switches and counters, emulatorMutex guards which device has
 * the emulator open, and the two are never held together.
 */
#include "mock_kt316.h"

#include <dlfcn.h>
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace usbfs {

namespace {

// Device descriptor (vendor 0x2B3E, product 0x0316, strings 1 to 3), then one configuration
// with one printer-class interface (bidirectional) and its bulk-out and bulk-in endpoints.
constexpr const char* kDescriptors =
    "12010002000000403e2b16030001010203"
    "01"
    "09022000010100c032"
    "090400000207010200"
    "07050102000200"
    "07058202000200";

// The request type byte packs the direction into bit 7 and the type into bits 5 and 6: 0xC0 has
// the direction bit set and masks to 0x40, a vendor request to be read by the host.
constexpr uint8_t kDirectionIn = 0x80;
constexpr uint8_t kTypeMask = 0x60;
constexpr uint8_t kTypeStandard = 0x00;
constexpr uint8_t kTypeClass = 0x20;
constexpr uint8_t kTypeVendor = 0x40;
constexpr uint8_t kGetDescriptor = 6;
constexpr uint8_t kStringDescriptor = 3;
constexpr uint8_t kGetDeviceId = 0;
constexpr int kSetupSize = 8;

// The emulator's exports, bound from the loaded library by name.
struct Emulator {
    KestrixOpenFn open;
    KestrixCloseFn close;
    KestrixWriteFn write;
    KestrixDevIoCtlFn devIoCtl;
};

const Emulator& Emu() {
    static const Emulator emulator = [] {
        void* library = dlopen(KT316EMU_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
        if (!library) {
            library = dlopen(KT316EMU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        }
        if (!library) {
            throw std::runtime_error(dlerror());
        }
        return Emulator{reinterpret_cast<KestrixOpenFn>(dlsym(library, "Open")),
                        reinterpret_cast<KestrixCloseFn>(dlsym(library, "Close")),
                        reinterpret_cast<KestrixWriteFn>(dlsym(library, "Write")),
                        reinterpret_cast<KestrixDevIoCtlFn>(dlsym(library, "DevIoCtl"))};
    }();
    return emulator;
}

// Strings 1 to 3 are manufacturer, product and serial number; a higher index gives an empty
// vector, which Control turns into a stall.
std::vector<uint8_t> StringDescriptor(uint8_t index, const DeviceText& text) {
    if (index == 0) {
        return {4, kStringDescriptor, 0x09, 0x04};  // US English only
    }
    const std::string* strings[] = {&text.manufacturer, &text.product, &text.serial};
    if (index > 3) {
        return {};
    }
    // The size byte is filled in last. Each character becomes two bytes, low byte first, so
    // "KT-316" gives 2 + 12 = 14. That works for ASCII texts of up to 126 characters; at 127 the
    // size reaches 256 and no longer fits the byte.
    std::vector<uint8_t> descriptor = {0, kStringDescriptor};
    for (const char c : *strings[index - 1]) {
        descriptor.push_back(static_cast<uint8_t>(c));
        descriptor.push_back(0);
    }
    descriptor[0] = static_cast<uint8_t>(descriptor.size());
    return descriptor;
}

// The two length bytes come first, high byte first, and count themselves: an id of 300 characters
// gives 302, sent as 0x01 0x2E.
std::vector<uint8_t> DeviceIdReply(const std::string& id) {
    const size_t length = id.size() + 2;
    std::vector<uint8_t> reply = {static_cast<uint8_t>(length >> 8),
                                  static_cast<uint8_t>(length & 0xFF)};
    reply.insert(reply.end(), id.begin(), id.end());
    return reply;
}

// The emulator holds one open machine per process; the device that reaches the machine last
// has it open.
std::mutex emulatorMutex;
// Identifies the device by the address of its printer_ string, not by the text, so two mocks with
// equal names stay distinct. Guarded by emulatorMutex.
const std::string* emulatorOpen = nullptr;

void UseMachine(const std::string& printer) {
    const std::lock_guard lock(emulatorMutex);
    if (emulatorOpen != &printer) {
        Emu().open(printer.c_str(), KESTRIX_GENERIC_READ | KESTRIX_GENERIC_WRITE, 0, nullptr,
                   KESTRIX_OPEN_EXISTING, KESTRIX_FLAG_OVERLAPPED, nullptr);
        emulatorOpen = &printer;
    }
}

void LetGoOfMachine(const std::string& printer) {
    const std::lock_guard lock(emulatorMutex);
    // If another device has taken the machine over, closing here would cut off that device.
    if (emulatorOpen == &printer) {
        // The machine cancels a write it was still taking in when its host lets go.
        Emu().close();
        emulatorOpen = nullptr;
    }
}

template <typename T>
T* Resolve(UMockdevIoctlClient* client) {
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(T), nullptr);
    T* value = reinterpret_cast<T*>(data->data);
    // arg keeps the resolved block (and syncs it back) until the ioctl completes.
    g_object_unref(data);
    return value;
}

usbdevfs_urb* UrbOf(UMockdevIoctlData* data) {
    return reinterpret_cast<usbdevfs_urb*>(data->data);
}

}  // namespace

MockTestbed::MockTestbed() : testbed_(umockdev_testbed_new()) {}

MockTestbed::~MockTestbed() {
    g_clear_object(&testbed_);
}

MockTestbed& MockTestbed::Shared() {
    static MockTestbed testbed;
    return testbed;
}

MockKt316::MockKt316(MockTestbed& testbed, std::string emulatorPrinter, DeviceText text,
                     int busNumber, int deviceAddress)
    : printer_(std::move(emulatorPrinter)), text_(std::move(text)), testbed_(testbed.Get()) {
    Emu();
    char node[32];
    // Bus 1 and address 4 give "bus/usb/001/004", and with that the node "/dev/bus/usb/001/004".
    std::snprintf(node, sizeof node, "bus/usb/%03d/%03d", busNumber, deviceAddress);
    devnode_ = std::string("/dev/") + node;
    handler_ = umockdev_ioctl_base_new();
    // The handlers receive this as a plain pointer, so the object must stay at its address until
    // the destructor has detached them.
    g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(HandleIoctl), this);
    g_signal_connect(handler_, "client-connected", G_CALLBACK(OnConnected), this);
    g_signal_connect(handler_, "client-vanished", G_CALLBACK(OnVanished), this);
    // The handler must be in place before the device appears.
    if (!umockdev_testbed_attach_ioctl(testbed_, devnode_.c_str(), handler_, nullptr)) {
        throw std::runtime_error("umockdev could not attach the ioctl handler");
    }
    char description[1024];
    // One umockdev record: attribute values carry an escaped newline of their own before the real
    // one that ends the line. The node name and the BUSNUM and DEVNUM properties are padded to
    // three digits, while the busnum and devnum attributes are not.
    std::snprintf(description, sizeof description,
                  "P: /devices/pci0000:00/0000:00:14.0/usb%d/%d-%d\n"
                  "N: %s\n"
                  "E: SUBSYSTEM=usb\n"
                  "E: DEVTYPE=usb_device\n"
                  "E: DRIVER=usb\n"
                  "E: BUSNUM=%03d\n"
                  "E: DEVNUM=%03d\n"
                  "E: DEVNAME=%s\n"
                  "A: busnum=%d\\n\n"
                  "A: devnum=%d\\n\n"
                  "A: bConfigurationValue=1\\n\n"
                  "A: speed=480\\n\n"
                  "H: descriptors=%s\n",
                  busNumber, busNumber, deviceAddress, node, busNumber, deviceAddress,
                  devnode_.c_str(), busNumber, deviceAddress, kDescriptors);
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed_, description, &error)) {
        const std::string message = error ? error->message : "unknown";
        g_clear_error(&error);
        throw std::runtime_error("umockdev could not add the device: " + message);
    }
    // Must name the same path as the P: line above, with /sys in front, because removal goes by
    // it; bus 1 and address 4 end in usb1/1-4.
    std::snprintf(description, sizeof description,
                  "/sys/devices/pci0000:00/0000:00:14.0/usb%d/%d-%d", busNumber, busNumber,
                  deviceAddress);
    sysfsPath_ = description;
}

MockKt316::~MockKt316() {
    // Unplug has already taken the device out of the testbed, and it must not be removed twice.
    if (!unplugged_) {
        RemoveFromTestbed();
    }
    umockdev_testbed_detach_ioctl(testbed_, devnode_.c_str(), nullptr);
    g_clear_object(&handler_);
    // Comes before the members are destroyed: a write still under way uses a record held in
    // flying_ or spentRecords_, and emulatorOpen may point at printer_.
    LetGoOfMachine(printer_);
    for (Urb& urb : flying_) {
        g_object_unref(urb.data);
    }
    for (const EndedUrb& urb : ended_) {
        g_object_unref(urb.data);
    }
}

void MockKt316::Unplug() {
    {
        const std::lock_guard lock(mutex_);
        // Set before the removal is announced, so a client that reacts to the event already gets
        // ENODEV.
        unplugged_ = true;
        // The kernel gives back what was under way as shut down.
        for (Urb& urb : flying_) {
            ended_.push_back({urb.client, urb.data, -ESHUTDOWN, 0});
            // The machine may still write to this record, so it is kept and not freed with the
            // URB.
            spentRecords_.push_back(std::move(urb.record));
        }
        flying_.clear();
    }
    RemoveFromTestbed();
}

void MockKt316::RemoveFromTestbed() {
    umockdev_testbed_uevent(testbed_, sysfsPath_.c_str(), "remove");
    umockdev_testbed_remove_device(testbed_, sysfsPath_.c_str());
}

// Affects writes submitted from now on. A held write never reaches the machine, and turning the
// switch off does not send it; it waits for a cancel, an unplug or the client's departure.
void MockKt316::SetHoldWrites(bool on) {
    const std::lock_guard lock(mutex_);
    holdWrites_ = on;
}

// A cancel is still counted and answered with success, but the URB stays in flying_.
void MockKt316::SetIgnoreDiscards(bool on) {
    const std::lock_guard lock(mutex_);
    ignoreDiscards_ = on;
}

// Stalled controls are still recorded and end with -EPIPE in the URB status, not as a failed
// submit.
void MockKt316::SetStallControls(bool on) {
    const std::lock_guard lock(mutex_);
    stallControls_ = on;
}

// Held controls go straight to flying_ and do not show up in Controls(), since Submit then skips
// Control().
void MockKt316::SetHoldControls(bool on) {
    const std::lock_guard lock(mutex_);
    holdControls_ = on;
}

void MockKt316::SetClaimedElsewhere(bool on) {
    const std::lock_guard lock(mutex_);
    claimedElsewhere_ = on;
}

std::vector<ControlRecord> MockKt316::Controls() {
    const std::lock_guard lock(mutex_);
    return controls_;
}

std::vector<ControlRecord> MockKt316::VendorControls() {
    std::vector<ControlRecord> vendor;
    // Controls() takes mutex_ itself and returns a copy; locking here as well would deadlock.
    for (const ControlRecord& record : Controls()) {
        if ((record.requestType & kTypeMask) == kTypeVendor) {
            vendor.push_back(record);
        }
    }
    return vendor;
}

// Lists claims in order and drops nothing on a release, so compare it with Released() to see what
// is still held.
std::vector<int> MockKt316::Claimed() {
    const std::lock_guard lock(mutex_);
    return claimed_;
}

std::vector<int> MockKt316::Released() {
    const std::lock_guard lock(mutex_);
    return released_;
}

bool MockKt316::KernelDriverAttached() {
    const std::lock_guard lock(mutex_);
    return driverAttached_;
}

int MockKt316::DiscardedWrites() {
    const std::lock_guard lock(mutex_);
    return discarded_;
}

int MockKt316::DiscardedControls() {
    const std::lock_guard lock(mutex_);
    return discardedControls_;
}

int MockKt316::HandleIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, MockKt316* self) {
    return self->Handle(client);
}

void MockKt316::OnConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, MockKt316* self) {
    const std::lock_guard lock(self->mutex_);
    ++self->clients_;
}

// Drops the client's URBs and, when it was the last client, closes the machine. The close waits
// until mutex_ is released, because LetGoOfMachine takes emulatorMutex.
void MockKt316::OnVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, MockKt316* self) {
    bool last;
    {
        const std::lock_guard lock(self->mutex_);
        last = --self->clients_ == 0;
        self->ForgetUrbsOf(client);
    }
    if (last) {
        LetGoOfMachine(self->printer_);
    }
}

bool MockKt316::Handle(UMockdevIoctlClient* client) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    {
        const std::lock_guard lock(mutex_);
        const bool reap = request == USBDEVFS_REAPURB || request == USBDEVFS_REAPURBNDELAY;
        // After an unplug only what was under way can still be collected.
        const bool endedHere =
            std::any_of(ended_.begin(), ended_.end(),
                        [client](const EndedUrb& urb) { return urb.client == client; });
        // A client that was cut off first reaps its ended URBs; once none of them is left, its
        // next reap gets ENODEV like the other requests.
        if (unplugged_ && !(reap && endedHere)) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return true;
        }
    }
    switch (request) {
        case USBDEVFS_GET_CAPABILITIES:
            *Resolve<uint32_t>(client) =
                USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                USBDEVFS_CAP_REAP_AFTER_DISCONNECT | USBDEVFS_CAP_ZERO_PACKET;
            break;
        case USBDEVFS_DISCONNECT_CLAIM: {
            const auto* claim = Resolve<usbdevfs_disconnect_claim>(client);
            const std::lock_guard lock(mutex_);
            // The other holder is a usbfs client too, which the claim does not disconnect.
            if (claimedElsewhere_) {
                // Returns directly, because breaking out would complete the same ioctl a second
                // time at the end.
                umockdev_ioctl_client_complete(client, -1, EBUSY);
                return true;
            }
            driverAttached_ = false;
            claimed_.push_back(static_cast<int>(claim->interface));
            break;
        }
        case USBDEVFS_CLAIMINTERFACE: {
            const int number = static_cast<int>(*Resolve<unsigned>(client));
            const std::lock_guard lock(mutex_);
            if (claimedElsewhere_) {
                umockdev_ioctl_client_complete(client, -1, EBUSY);
                return true;
            }
            claimed_.push_back(number);
            break;
        }
        case USBDEVFS_RELEASEINTERFACE: {
            const int number = static_cast<int>(*Resolve<unsigned>(client));
            const std::lock_guard lock(mutex_);
            released_.push_back(number);
            break;
        }
        case USBDEVFS_IOCTL: {
            const auto* command = Resolve<usbdevfs_ioctl>(client);
            const std::lock_guard lock(mutex_);
            if (command->ioctl_code == static_cast<int>(USBDEVFS_CONNECT)) {
                driverAttached_ = true;
            } else if (command->ioctl_code == static_cast<int>(USBDEVFS_DISCONNECT)) {
                driverAttached_ = false;
            } else {
                umockdev_ioctl_client_complete(client, -1, ENOTTY);
                return true;
            }
            break;
        }
        case USBDEVFS_SETINTERFACE:
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESETEP:
            break;
        case USBDEVFS_SUBMITURB:
            Submit(client);
            return true;
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            Reap(client);
            return true;
        case USBDEVFS_DISCARDURB:
            Discard(client);
            return true;
        default:
            umockdev_ioctl_client_complete(client, -1, ENOTTY);
            return true;
    }
    umockdev_ioctl_client_complete(client, 0, 0);
    return true;
}

void MockKt316::Submit(UMockdevIoctlClient* client) {
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    // This reference is not dropped here: it passes into flying_ or ended_ with the URB. The
    // buffer's own reference can go at once because the URB data keeps the buffer.
    UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
    usbdevfs_urb* urb = UrbOf(data);
    UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(
        data, G_STRUCT_OFFSET(usbdevfs_urb, buffer), urb->buffer_length, nullptr);
    auto* bytes = buffer->data;
    g_object_unref(buffer);
    if (urb->type == USBDEVFS_URB_TYPE_BULK && urb->endpoint == kBulkOut) {
        BulkOut(Urb{client, data, std::make_unique<KestrixOverlapped>()});
    } else {
        std::unique_lock lock(mutex_);
        if (urb->type == USBDEVFS_URB_TYPE_CONTROL && !holdControls_) {
            // Control() locks mutex_ itself, so it must be free during the call; Finish then needs
            // it held again.
            lock.unlock();
            int actual = 0;
            const int status = Control(bytes, urb->buffer_length, actual);
            lock.lock();
            Finish(client, data, status, actual);
        } else {
            // A held control, or a bulk-in read (the machine sends nothing on its bulk-in
            // endpoint): taken, never answered, until the host's cancel ends it.
            flying_.push_back(Urb{client, data, nullptr, false});
        }
    }
    // Submitting succeeds even if the request failed, as the failure travels in the URB status
    // seen by the reap.
    umockdev_ioctl_client_complete(client, 0, 0);
}

// Returns the URB status, 0 or a negative errno, and on success sets actual to the data stage
// bytes moved.
int MockKt316::Control(uint8_t* buffer, int length, int& actual) {
    if (length < kSetupSize) {
        return -EINVAL;
    }
    // The 16-bit setup fields are little-endian: value bytes 0x02 0x03 make 0x0302, which in a
    // descriptor request asks for string 2, the product.
    ControlRecord record{buffer[0],
                         buffer[1],
                         static_cast<uint16_t>(buffer[2] | buffer[3] << 8),
                         static_cast<uint16_t>(buffer[4] | buffer[5] << 8),
                         static_cast<uint16_t>(buffer[6] | buffer[7] << 8),
                         {}};
    uint8_t* stage = buffer + kSetupSize;
    // Bounded by both the requested length and the buffer: a length of 64 in a 40-byte buffer
    // leaves min(64, 32) = 32.
    const int stageLength = std::min<int>(record.length, length - kSetupSize);
    const bool in = (record.requestType & kDirectionIn) != 0;
    if (!in) {
        record.data.assign(stage, stage + stageLength);
    }
    bool stall;
    {
        const std::lock_guard lock(mutex_);
        controls_.push_back(record);
        stall = stallControls_;
    }
    if (stall) {
        return -EPIPE;
    }
    std::vector<uint8_t> reply;
    switch (record.requestType & kTypeMask) {
        case kTypeStandard:
            if (!in || record.request != kGetDescriptor ||
                (record.value >> 8) != kStringDescriptor) {
                return -EPIPE;
            }
            reply = StringDescriptor(static_cast<uint8_t>(record.value & 0xFF), text_);
            break;
        case kTypeClass:
            if (!in || record.request != kGetDeviceId || text_.deviceId.empty()) {
                return -EPIPE;
            }
            reply = DeviceIdReply(text_.deviceId);
            break;
        case kTypeVendor: {
            // The vendor request goes to the machine as the printer driver's vendor control.
            UseMachine(printer_);
            // The machine gets the request byte, then the value with its high byte first, then the
            // outgoing data: request 5 with value 0x0102 starts 05 01 02.
            std::vector<uint8_t> request = {record.request, static_cast<uint8_t>(record.value >> 8),
                                            static_cast<uint8_t>(record.value & 0xFF)};
            uint32_t returned = 0;
            if (in) {
                if (!Emu().devIoCtl(KESTRIX_IOCTL_VENDOR_GET_COMMAND, request.data(), 3, stage,
                                    static_cast<uint32_t>(stageLength), &returned, nullptr)) {
                    return -EPIPE;
                }
                actual = static_cast<int>(returned);
                return 0;
            }
            request.insert(request.end(), record.data.begin(), record.data.end());
            if (!Emu().devIoCtl(KESTRIX_IOCTL_VENDOR_SET_COMMAND, request.data(),
                                static_cast<uint32_t>(request.size()), nullptr, 0, &returned,
                                nullptr)) {
                return -EPIPE;
            }
            actual = stageLength;
            return 0;
        }
        default:
            return -EPIPE;
    }
    if (reply.empty()) {
        return -EPIPE;
    }
    // A short data stage cuts the reply: asking for 2 bytes of the 4-byte language descriptor
    // returns its first 2.
    actual = std::min<int>(stageLength, static_cast<int>(reply.size()));
    std::memcpy(stage, reply.data(), actual);
    return 0;
}

void MockKt316::BulkOut(Urb urb) {
    usbdevfs_urb* header = UrbOf(urb.data);
    {
        const std::lock_guard lock(mutex_);
        if (holdWrites_) {
            flying_.push_back(std::move(urb));
            return;
        }
    }
    // Resolved at submission: the buffer pointer now points to the local copy.
    UseMachine(printer_);
    uint32_t written = 0;
    const int32_t result = Emu().write(header->buffer, static_cast<uint32_t>(header->buffer_length),
                                       &written, urb.record.get());
    // Read before locking, since later calls may overwrite errno.
    const int error = errno;
    const std::lock_guard lock(mutex_);
    urb.handedToMachine = true;
    if (result) {
        Finish(urb.client, urb.data, 0, static_cast<int>(written));
    } else if (__atomic_load_n(&urb.record->pending, __ATOMIC_ACQUIRE)) {
        flying_.push_back(std::move(urb));
    } else {
        Finish(urb.client, urb.data, -error, 0);
    }
}

// Moves writes the machine has finished from flying_ to ended_. mutex_ must be held. Reap is what
// calls it, so a finished write stays in flying_ until some client asks.
void MockKt316::CollectFinishedWrites() {
    for (auto urb = flying_.begin(); urb != flying_.end();) {
        const KestrixOverlapped* record = urb->record.get();
        // handedToMachine is tested first because bulk-in reads and held controls have a null
        // record, and a held write's record was never given to the machine.
        if (!urb->handedToMachine || __atomic_load_n(&record->pending, __ATOMIC_ACQUIRE)) {
            ++urb;
            continue;
        }
        Finish(urb->client, urb->data, record->result ? 0 : -record->error,
               static_cast<int>(record->transferred));
        urb = flying_.erase(urb);
    }
}

// Needs mutex_ held. The records move to spentRecords_ because the machine has not been told of
// the departure and may still write to them.
void MockKt316::ForgetUrbsOf(UMockdevIoctlClient* client) {
    std::erase_if(flying_, [&](Urb& urb) {
        if (urb.client != client) {
            return false;
        }
        g_object_unref(urb.data);
        if (urb.record) {
            spentRecords_.push_back(std::move(urb.record));
        }
        return true;
    });
    std::erase_if(ended_, [&](const EndedUrb& urb) {
        if (urb.client != client) {
            return false;
        }
        g_object_unref(urb.data);
        return true;
    });
}

// Needs mutex_ held. Takes over the caller's reference to urb; the client learns the result at a
// later reap.
void MockKt316::Finish(UMockdevIoctlClient* client, UMockdevIoctlData* urb, int status,
                       int actual) {
    ended_.push_back({client, urb, status, actual});
}

void MockKt316::Reap(UMockdevIoctlClient* client) {
    UMockdevIoctlData* urb = nullptr;
    {
        const std::lock_guard lock(mutex_);
        CollectFinishedWrites();
        const auto mine =
            std::find_if(ended_.begin(), ended_.end(),
                         [client](const EndedUrb& ended) { return ended.client == client; });
        if (mine != ended_.end()) {
            urb = mine->data;
            UrbOf(urb)->status = mine->status;
            UrbOf(urb)->actual_length = mine->actual;
            ended_.erase(mine);
        }
    }
    if (!urb) {
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
        return;
    }
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    UMockdevIoctlData* pointer = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
    // Gives the client back the address of the URB it submitted; the reference kept since Submit
    // can be dropped after that.
    umockdev_ioctl_data_set_ptr(pointer, 0, urb);
    g_object_unref(pointer);
    g_object_unref(urb);
    umockdev_ioctl_client_complete(client, 0, 0);
}

void MockKt316::Discard(UMockdevIoctlClient* client) {
    // The ioctl argument is itself the URB's address in the client, so it is read as a number and
    // compared with client_addr, not resolved.
    const gulong address = *reinterpret_cast<gulong*>(umockdev_ioctl_client_get_arg(client)->data);
    const std::lock_guard lock(mutex_);
    const auto urb = std::find_if(flying_.begin(), flying_.end(), [&](const Urb& u) {
        return u.client == client && u.data->client_addr == address;
    });
    if (urb == flying_.end()) {
        umockdev_ioctl_client_complete(client, -1, EINVAL);
        return;
    }
    // Counted even when discards are ignored, so a test can see that the cancel arrived.
    ++(UrbOf(urb->data)->type == USBDEVFS_URB_TYPE_CONTROL ? discardedControls_ : discarded_);
    if (!ignoreDiscards_) {
        Finish(client, urb->data, -ENOENT, 0);
        if (urb->record) {
            // The machine is not told of the cancel and may still write to the record, so the
            // record outlives the URB.
            spentRecords_.push_back(std::move(urb->record));
        }
        flying_.erase(urb);
    }
    umockdev_ioctl_client_complete(client, 0, 0);
}

}  // namespace usbfs
