/*
 * Builds the setup windows of the gallery over one shared set of sample records. Each
 * GALLERY_WINDOW body takes the records from Records(), passes pointers into them to a dialog or
 * page, and returns the finished widget. Single pages go through SheetWith, which puts them in a
 * sheet of their own. Because the records are shared, a value changed through one window is what
 * the next one built would start from.
 */
#include <vector>

#include "dialogs/CMachineSetupDlg.h"
#include "dialogs/CMpCompensationPage.h"
#include "dialogs/CMpKRUPage.h"
#include "dialogs/CMpMachinePage.h"
#include "dialogs/CMpNCPage.h"
#include "dialogs/CMpSheet.h"
#include "dialogs/CPreferencesDlg.h"
#include "dialogs/CTableSelectDlg.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "platform/printers/printer_list.h"
#include "tests/gallery/Gallery.h"

// The setup dialogs on sample records, over the machine base, which does nothing.
namespace {

struct SampleRecords {
    SampleRecords() {
        settings.szDriverName = "KT-316 desk";
        settings.nMachineID = 3;
        settings.dwCommandSet = 1;
        settings.nRotAxis = 1;
        settings.ulSpindleRevHour = 12;
        settings.ulSpindleRevSec = 1500;
        profile.tableProfiles = {TableProfile{"Standard"}, TableProfile{"Cast Iron"}};
    }
    MachineProfile profile;
    MachineParam settings;
    MachineStatus status;
    CCGBase machine;
};

// Built on the first call and kept until the program ends, so the pointers taken by the dialogs
// and pages are still valid after a window body has returned.
SampleRecords& Records() {
    static SampleRecords records;
    return records;
}

// Reports one fixed printer, so the window does not depend on the print queues of the computer it
// runs on. Its name is the same text as settings.szDriverName in SampleRecords; change the two
// together.
class SamplePrinters final : public platform::PrinterList {
public:
    bool Enumerate(std::vector<platform::PrinterInfo>& printers) override {
        // The assignment replaces whatever the caller's list held; nothing is appended.
        printers = {{"KT-316 desk", "Trelmar KT-316", "usb://Trelmar/KT-316?serial=Z12345", ""}};
        return true;
    }
};

// Static because the setup dialog is given a reference to it and is used after the body that built
// it has returned.
SamplePrinters& Printers() {
    static SamplePrinters printers;
    return printers;
}

// A sheet showing one page first.
std::unique_ptr<QWidget> SheetWith(CMpPage* page) {
    auto sheet = std::make_unique<CMpSheet>();
    sheet->AddPage(page);
    return sheet;
}

}  // namespace

GALLERY_WINDOW(machine_setup, {1100, 1101, 1014, 1154, 1015, 1155, 1290, 1289, 1426, 1023, 1024,
                               1025, 1026, 1, 2}) {
    SampleRecords& r = Records();
    return std::make_unique<CMachineSetupDlg>(&r.machine, &r.profile, &r.settings, nullptr,
                                              Printers());
}

GALLERY_WINDOW(table_selection, {1481, 1, 2}) {
    SampleRecords& r = Records();
    return std::make_unique<CTableSelectDlg>(&r.profile, &r.settings);
}

GALLERY_WINDOW(setup_sheet, {1056, 1062, 1182, 1183, 1184, 1180, 1181, 1, 2}) {
    SampleRecords& r = Records();
    auto sheet = std::make_unique<CMpSheet>();
    // These pages are built over the same settings record, so they show one consistent machine.
    sheet->AddPage(new CMpMachinePage(&r.settings, &r.machine, &r.status));
    sheet->AddPage(new CMpNCPage(&r.settings));
    sheet->AddPage(new CMpCompensationPage(&r.settings, &r.machine));
    sheet->AddPage(new CMpKRUPage(&r.settings));
    return sheet;
}

GALLERY_WINDOW(setup_page_nc, {1095, 1185, 1186, 1375, 1189, 1190, 1191, 1192, 1376, 1193, 1194}) {
    return SheetWith(new CMpNCPage(&Records().settings));
}

GALLERY_WINDOW(setup_page_correction, {1239, 1154, 1155, 1158, 1178, 1159, 1179}) {
    SampleRecords& r = Records();
    return SheetWith(new CMpCompensationPage(&r.settings, &r.machine));
}

GALLERY_WINDOW(setup_page_rotary, {1239, 1487, 1480}) {
    return SheetWith(new CMpKRUPage(&Records().settings));
}

GALLERY_WINDOW(preferences, {1091, 1092, 1373, 1372, 1, 2}) {
    SampleRecords& r = Records();
    return std::make_unique<CPreferencesDlg>(MachineRecords{nullptr, &r.settings, &r.status});
}
