/*
 * Builds small registry trees and checks which device path FindRegistryDevice gets out of them,
 * for platform id 2 (NT layout) and 1 (9x layout). The NT walk goes from a USBPRINT instance to
 * the USB device with the matching ParentIdPrefix, takes the GUID from its symbolic name, and
 * finds the interface under DeviceClasses whose SymbolicLink is the result. The 9x walk reads the
 * USB key out of the instance name instead. Many cases add decoys, and their order matters because
 * subkeys enumerate in the order they were added.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devio/device_io_app.h"
#include "devio/device_lookup.h"
#include "fake_usb_transport.h"
#include "fixed_printer_list.h"
#include "memory_registry.h"

namespace kestrix::testing {
namespace {

constexpr char kDriver[] = "Trelmar KT-316";
constexpr char kPort[] = "USB001";
constexpr char kGuid[] = "{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
constexpr char kNtUsbPrint[] = "SYSTEM\\CurrentControlSet\\Enum\\USBPRINT\\";
constexpr char kNtUsb[] = "SYSTEM\\CurrentControlSet\\Enum\\USB\\";
constexpr char k9xUsbPrint[] = "Enum\\USBPRINT\\";
constexpr char k9xUsb[] = "Enum\\USB\\";
constexpr char kClasses[] = "SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\";

// One USB printer as the NT branches list it: its USBPRINT instance, its USB device key and its
// interface under DeviceClasses.
struct NtMachine {
    std::string printerDevice;
    std::string printerInstance;
    std::string description;
    std::string usbDevice;
    std::string usbInstance;
    // Matches the printer instance without its '&' and port: 7&2a3b4c&0&USB001 minus &USB001
    // leaves 7&2a3b4c&0.
    std::string parentIdPrefix;
};

std::string NtLink(const NtMachine& m) {
    return "\\\\?\\USB#" + m.usbDevice + "#" + m.usbInstance + "#" + kGuid;
}

void AddNtPrinterInstance(RegistryNode& root, const NtMachine& m) {
    root.Key(kNtUsbPrint + m.printerDevice + "\\" + m.printerInstance)
        .Value("DeviceDesc", m.description);
}

void AddNtUsbDevice(RegistryNode& root, const NtMachine& m) {
    RegistryNode& instance = root.Key(kNtUsb + m.usbDevice + "\\" + m.usbInstance);
    // An empty prefix leaves the value out altogether, which is how the cases describe a device
    // without a parent prefix.
    if (!m.parentIdPrefix.empty()) {
        instance.Value("ParentIdPrefix", m.parentIdPrefix);
    }
    instance.Key("Device Parameters")
        .Value("SymbolicName", "\\??\\USB#" + m.usbDevice + "#" + m.usbInstance + "#" + kGuid);
}

void AddNtInterface(RegistryNode& root, const NtMachine& m) {
    // The key name is the link with its backslashes written as '#', since a backslash would
    // separate keys: \\?\USB# becomes ##?#USB#. The value sits one level further down, in the
    // subkey named '#'.
    root.Key(std::string(kClasses) + kGuid + "\\##?#USB#" + m.usbDevice + "#" + m.usbInstance +
             "#" + kGuid + "\\#")
        .Value("SymbolicLink", NtLink(m));
}

void AddNtMachine(RegistryNode& root, const NtMachine& m) {
    AddNtPrinterInstance(root, m);
    AddNtUsbDevice(root, m);
    AddNtInterface(root, m);
}

const NtMachine kMachine = {
    "TrelmarKT-3163A1F", "7&2a3b4c&0&USB001", "Trelmar KT-316", "VID_1A2B&PID_0316", "SN0001",
    "7&2a3b4c&0"};
// Shares the description, port and USB device key with kMachine but has its own parent prefix and
// serial, so it can act as a decoy or as a second printer.
const NtMachine kOther = {
    "TrelmarKT-3169C0D", "8&77aa01&0&USB001", "Trelmar KT-316", "VID_1A2B&PID_0316", "SN0002",
    "8&77aa01&0"};

// The 9x branches: the USBPRINT instance is the printer's vendor/product text and the name of
// its USB instance; the USB instance's symbolic name leads to the interface.
const char k9xInstance[] = "PRN&VID_1A2B&PID_0316&SN0001&USB001";
const char k9xLink[] = "\\\\.\\USBPRN01";

// The instance name yields VID_1A2B&PID_0316 and, after one '&', SN0001&USB001: the USB key and
// its subkey. A symbolic name of \DosDevices\USBPRN01# and the GUID then leads to the interface
// key USBPRN01# and the GUID, whose link is the result.
void Add9xMachine(RegistryNode& root, std::string_view symbolicName) {
    root.Key(std::string(k9xUsbPrint) + "TRELMARKT-316\\" + k9xInstance)
        .Value("DeviceDesc", "Trelmar KT-316");
    root.Key(std::string(k9xUsb) + "VID_1A2B&PID_0316\\SN0001&USB001")
        .Value("SymbolicName", symbolicName);
    root.Key(std::string(kClasses) + kGuid + "\\USBPRN01#" + kGuid + "\\#")
        .Value("SymbolicLink", k9xLink);
}

struct WalkCase {
    const char* name;
    uint32_t platformId;
    std::function<void(RegistryNode&)> build;
    std::optional<std::string> path;  // empty: the walk fails
};

const std::vector<WalkCase>& Cases() {
    static const std::vector<WalkCase> cases = {
        {"NT: prefix without the separator, description in any letter case", 2,
         [](RegistryNode& root) {
             NtMachine m = kMachine;
             m.description = "TRELMAR kt-316";
             AddNtPrinterInstance(root, m);
             // A device whose parent prefix still has the separator must not be taken.
             NtMachine decoy = kOther;
             // The decoy is added before the real device, so a walk that cut off only the port,
             // leaving 7&2a3b4c&0&, would meet it first and return the wrong link.
             decoy.parentIdPrefix = "7&2a3b4c&0&";
             AddNtUsbDevice(root, decoy);
             AddNtInterface(root, decoy);
             AddNtUsbDevice(root, m);
             AddNtInterface(root, m);
         },
         NtLink(kMachine)},
        {"NT: the GUID is the symbolic name's text from its brace on, braces included", 2,
         [](RegistryNode& root) {
             // A GUID taken without its braces would lead to this key, whose text differs from the
             // expected link.
             root.Key(std::string(kClasses) + "28d78fad-5a12-11d1-ae5b-0000f803a8c2\\##?#USB#" +
                      kMachine.usbDevice + "#" + kMachine.usbInstance +
                      "#28d78fad-5a12-11d1-ae5b-0000f803a8c2\\#")
                 .Value("SymbolicLink", "without braces");
             AddNtMachine(root, kMachine);
         },
         NtLink(kMachine)},
        {"NT: two printers on the same driver and port, the first instance wins", 2,
         [](RegistryNode& root) {
             AddNtMachine(root, kOther);
             AddNtMachine(root, kMachine);
         },
         NtLink(kOther)},
        {"NT: an instance with the port but another description is skipped", 2,
         [](RegistryNode& root) {
             NtMachine other = kOther;
             other.description = "Trelmar LPV-12";
             AddNtMachine(root, other);
             AddNtMachine(root, kMachine);
         },
         NtLink(kMachine)},
        {"NT: an instance without a readable description is skipped", 2,
         [](RegistryNode& root) {
             root.Key(kNtUsbPrint + kOther.printerDevice + "\\" + kOther.printerInstance);
             AddNtMachine(root, kMachine);
         },
         NtLink(kMachine)},
        {"NT: an empty prefix fails instead of matching a device without a parent prefix", 2,
         [](RegistryNode& root) {
             NtMachine m = kMachine;
             // Removing &USB001 leaves nothing. If a missing ParentIdPrefix were read as empty
             // text, it would equal this prefix and lead to the orphan.
             m.printerInstance = "&USB001";
             AddNtPrinterInstance(root, m);
             NtMachine orphan = kOther;
             orphan.parentIdPrefix.clear();
             AddNtUsbDevice(root, orphan);
             AddNtInterface(root, orphan);
         },
         std::nullopt},
        {"NT: an instance name not ending in '&' and the port fails", 2,
         [](RegistryNode& root) {
             NtMachine m = kMachine;
             // The name has 19 characters, so cutting seven by length alone leaves 12,
             // 7&2a3b4c&0&U, which is the prefix the decoy below carries. The walk has to check
             // the ending before it cuts.
             m.printerInstance = "7&2a3b4c&0&USB001&0";
             AddNtPrinterInstance(root, m);
             NtMachine cut = kOther;  // what cutting seven characters would have named
             cut.parentIdPrefix = "7&2a3b4c&0&U";
             AddNtUsbDevice(root, cut);
             AddNtInterface(root, cut);
         },
         std::nullopt},
        {"NT: a USBPRINT instance that cannot be opened ends the walk", 2,
         [](RegistryNode& root) {
             // Only opening fails; the instance is still listed by name. The walk must stop here
             // and not reach the good machine behind it, unlike the case of a missing description,
             // which is skipped.
             root.Key(kNtUsbPrint + kOther.printerDevice + "\\" + kOther.printerInstance).openable =
                 false;
             AddNtMachine(root, kMachine);
         },
         std::nullopt},
        {"NT: an unreadable symbolic name goes on with the next instance", 2,
         [](RegistryNode& root) {
             AddNtPrinterInstance(root, kMachine);
             // Value returns the instance itself, so Device Parameters becomes its subkey, left
             // without a SymbolicName. SN0000 comes before the good device with the same prefix
             // and must be passed over.
             root.Key(kNtUsb + kOther.usbDevice + "\\SN0000")
                 .Value("ParentIdPrefix", kMachine.parentIdPrefix)
                 .Key("Device Parameters");
             AddNtUsbDevice(root, kMachine);
             AddNtInterface(root, kMachine);
         },
         NtLink(kMachine)},
        {"NT: a matching instance without Device Parameters ends the walk", 2,
         [](RegistryNode& root) {
             AddNtPrinterInstance(root, kMachine);
             // The same decoy as above without its Device Parameters key: now the walk stops,
             // although the good device follows.
             root.Key(kNtUsb + kOther.usbDevice + "\\SN0000")
                 .Value("ParentIdPrefix", kMachine.parentIdPrefix);
             AddNtUsbDevice(root, kMachine);
             AddNtInterface(root, kMachine);
         },
         std::nullopt},
        {"NT: a symbolic name without a GUID in braces fails", 2,
         [](RegistryNode& root) {
             AddNtPrinterInstance(root, kMachine);
             // This name has no '{', so there is no GUID to choose a key under DeviceClasses by,
             // even though the interface itself is present.
             root.Key(kNtUsb + kMachine.usbDevice + "\\" + kMachine.usbInstance)
                 .Value("ParentIdPrefix", kMachine.parentIdPrefix)
                 .Key("Device Parameters")
                 .Value("SymbolicName", "\\??\\USB#VID_1A2B&PID_0316#SN0001");
             AddNtInterface(root, kMachine);
         },
         std::nullopt},
        {"NT: an interface of another instance is passed over", 2,
         [](RegistryNode& root) {
             AddNtInterface(root, kOther);
             AddNtMachine(root, kMachine);
         },
         NtLink(kMachine)},
        {"NT: an unreadable symbolic link goes on with the next interface", 2,
         [](RegistryNode& root) {
             AddNtPrinterInstance(root, kMachine);
             AddNtUsbDevice(root, kMachine);
             // The added #old makes this a separate key that still names the wanted instance. Its
             // '#' subkey has no SymbolicLink, so the walk has to go on to the complete key after
             // it.
             root.Key(std::string(kClasses) + kGuid + "\\##?#USB#VID_1A2B&PID_0316#SN0001#" +
                      kGuid + "#old\\#");
             AddNtInterface(root, kMachine);
         },
         NtLink(kMachine)},
        {"NT: a symbolic link longer than the value buffer cannot be read", 2,
         [](RegistryNode& root) {
             AddNtPrinterInstance(root, kMachine);
             AddNtUsbDevice(root, kMachine);
             // The fake registry returns all 256 characters, so it is the walk that has to refuse
             // the text for its length.
             root.Key(std::string(kClasses) + kGuid + "\\##?#USB#VID_1A2B&PID_0316#SN0001#" +
                      kGuid + "\\#")
                 .Value("SymbolicLink", std::string(256, 'x'));
         },
         std::nullopt},
        {"9x: vendor/product text from VID, the rest after one separator", 1,
         [](RegistryNode& root) {
             Add9xMachine(root, std::string("\\DosDevices\\USBPRN01#") + kGuid);
         },
         k9xLink},
        {"9x: an instance name without VID fails", 1,
         [](RegistryNode& root) {
             // Taking the vendor/product text from the start of the name would reach this device.
             root.Key(std::string(k9xUsbPrint) + "TRELMARKT-316\\ABCDEFGHIJKLMNOPQ&USB001")
                 .Value("DeviceDesc", "Trelmar KT-316");
             // The seventeen letters are as long as VID_1A2B&PID_0316, so a split that counted
             // characters without finding VID would arrive at this key.
             root.Key(std::string(k9xUsb) + "ABCDEFGHIJKLMNOPQ\\&USB001")
                 .Value("SymbolicName", std::string("\\DosDevices\\USBPRN01#") + kGuid);
             root.Key(std::string(kClasses) + kGuid + "\\USBPRN01#" + kGuid + "\\#")
                 .Value("SymbolicLink", k9xLink);
         },
         std::nullopt},
        {"9x: a symbolic name without '#' fails", 1,
         [](RegistryNode& root) { Add9xMachine(root, "\\DosDevices\\USBPRN01"); }, std::nullopt},
        {"9x: a symbolic name with nothing between the prefix and '#' fails", 1,
         [](RegistryNode& root) {
             // An empty name is contained in every key name, so a search for it would take this
             // unrelated interface, which is placed first.
             root.Key(std::string(kClasses) + kGuid + "\\OTHERPRN#" + kGuid + "\\#")
                 .Value("SymbolicLink", "\\\\.\\OTHERPRN");
             Add9xMachine(root, std::string("\\DosDevices\\#") + kGuid);
         },
         std::nullopt},
        {"NT walk on any platform id but 1", 2,
         [](RegistryNode& root) {
             // The tree is complete for the 9x walk, but id 2 looks under
             // SYSTEM\CurrentControlSet\Enum, where this tree has no keys.
             Add9xMachine(root, std::string("\\DosDevices\\USBPRN01#") + kGuid);
         },
         std::nullopt},
    };
    return cases;
}

TEST(RegistryWalkTest, FindsTheDevicePathAsEachCaseExpects) {
    for (const WalkCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RegistryNode root;
        c.build(root);
        const RegistryBackend registry{std::make_unique<MemoryRegistryKey>(root), c.platformId};
        const std::optional<DeviceLocation> found = FindRegistryDevice(registry, kDriver, kPort);
        EXPECT_EQ(found.has_value(), c.path.has_value());
        if (found && c.path) {
            EXPECT_EQ(found->path, *c.path);
            EXPECT_EQ(found->interfaceNumber, -1);
        }
    }
}

TEST(RegistryWalkTest, OpenHandsTheWalksPathToTheTransport) {
    RegistryNode root;
    AddNtMachine(root, kMachine);
    FakeUsbBus bus;
    std::vector<platform::PrinterInfo> printers = {{"KT-316 (USB001)", kDriver, kPort, ""}};
    auto registry = std::make_unique<RegistryBackend>(
        RegistryBackend{std::make_unique<MemoryRegistryKey>(root), 2});
    std::unique_ptr<CUsbPrintDevice> previous =
        CDeviceIoApp::Instance().ReplaceDevice(std::make_unique<CUsbPrintDevice>(
            std::make_unique<FixedPrinterList>(std::move(printers)),
            std::make_unique<FakeUsbTransport>(bus), std::move(registry)));
    EXPECT_EQ(Open("KT-316 (USB001)", 0, 0, nullptr, KESTRIX_OPEN_EXISTING, 0, nullptr), 1);
    ASSERT_EQ(bus.opened.size(), 1u);
    EXPECT_EQ(bus.opened[0].path, NtLink(kMachine));
    // Done before root and bus go out of scope, because the installed device still refers to both
    // through its registry key and transport.
    CDeviceIoApp::Instance().ReplaceDevice(std::move(previous));
}

}  // namespace
}  // namespace kestrix::testing
