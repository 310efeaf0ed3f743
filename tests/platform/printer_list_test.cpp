/*
 * Checks the parsing of IEEE 1284 device ids, the printer description and lookup by name, and the
 * merging of USB devices into the list of queues. The merge test starts from two queues and five
 * devices and expects three new entries after the old ones. Queues and devices are plain literals,
 * so no scheduler or hardware is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printers/ieee1284_id.h"
#include "platform/printers/printer_list.h"
#include "platform/printers/usb_printer_entries.h"

namespace platform {
namespace {

TEST(Ieee1284IdTest, TakesMakeAndModelFromShortOrLongKeys) {
    const Ieee1284Id shortKeys = ParseIeee1284Id("MFG:Trelmar;CMD:TQL-1;MDL:KT-316;CLS:PRINTER;");
    EXPECT_EQ(shortKeys.make, "Trelmar");
    EXPECT_EQ(shortKeys.model, "KT-316");
    // Keys match in lower case too, blanks around a value are dropped, and the last field needs no
    // closing semicolon.
    const Ieee1284Id longKeys = ParseIeee1284Id("manufacturer: Trelmar ;model:KT-316");
    EXPECT_EQ(longKeys.make, "Trelmar");
    EXPECT_EQ(longKeys.model, "KT-316");
    const Ieee1284Id none = ParseIeee1284Id("CMD:TQL-1;garbage");
    EXPECT_EQ(none.make, "");
    EXPECT_EQ(none.model, "");
}

TEST(PrinterListTest, DescriptionIsNameMakeAndModelAndLocation) {
    const PrinterInfo printer{"KT316", "Trelmar KT-316", "usb://Trelmar/KT-316", "Workshop"};
    EXPECT_EQ(printer.Description(), "KT316,Trelmar KT-316,Workshop");
}

TEST(PrinterListTest, FindsAPrinterByNameInAnyLetterCase) {
    const std::vector<PrinterInfo> printers = {{"Office", "", "", ""}, {"KT316", "", "", ""}};
    EXPECT_EQ(FindPrinter(printers, "kt316"), &printers[1]);
    // A prefix of a name is no match.
    EXPECT_EQ(FindPrinter(printers, "KT31"), nullptr);
}

TEST(PrinterListTest, AddsTheUsbPrintersThatHaveNoQueue) {
    std::vector<PrinterInfo> printers = {
        {"KT316", "Trelmar KT-316", "usb://Trelmar/KT-316?serial=SN-A", "Workshop"},
        {"Office", "Laser LX-1", "ipp://office.local/ipp/print", ""},
    };
    const std::vector<UsbPrinterDevice> devices = {
        {"001:004", 0, "Trelmar", "KT-316", "SN-A"},  // reached through the KT316 queue
        {"001:007", 0, "Trelmar", "KT-316", "SN-B"},
        {"001:009", 0, "Trelmar", "KT-316", "SN-C"},
        {"002:003", 0, "Trelmar", "KT-316", ""},
        {"002:005", 0, "", "", "SN-Q"},  // nothing to name it by
    };
    // SN-A is skipped for its queue and SN-Q for its missing make and model. SN-B takes the plain
    // name, SN-C then adds its serial number because that name is taken, and the device without a
    // serial number falls back to a counter.
    AppendQueuelessUsbPrinters(printers, devices);
    ASSERT_EQ(printers.size(), 5u);
    EXPECT_EQ(printers[2].name, "Trelmar KT-316");
    EXPECT_EQ(printers[2].driverName, "Trelmar KT-316");
    EXPECT_EQ(printers[2].portName, "usb://Trelmar/KT-316?serial=SN-B");
    EXPECT_EQ(printers[2].Description(), "Trelmar KT-316,Trelmar KT-316,");
    EXPECT_EQ(printers[3].name, "Trelmar KT-316 (SN-C)");
    EXPECT_EQ(printers[3].portName, "usb://Trelmar/KT-316?serial=SN-C");
    EXPECT_EQ(printers[4].name, "Trelmar KT-316 (2)");
    EXPECT_EQ(printers[4].portName, "usb://Trelmar/KT-316");
}

}  // namespace
}  // namespace platform
