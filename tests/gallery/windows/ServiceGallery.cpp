#include <array>
#include <cstdint>

#include "dialogs/CAppDataDlg.h"
#include "dialogs/CEepromDlg.h"
#include "dialogs/CServiceModeDlg.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "tests/gallery/Gallery.h"

namespace {

// A machine whose error log holds two entries.
class LoggedMachine final : public CCGBase {
public:
    int ReadErrorLog(int* words, int& entries, int& wordsPerEntry, int capacity) override {
        const int log[10] = {4, 0, 16, 0, 32, 0x40000000, 2, 0, 0x100, 0};
        for (int i = 0; i < capacity; ++i) {
            words[i] = i < 10 ? log[i] : 0;
        }
        entries = 8;
        wordsPerEntry = 5;
        return capacity - 1;
    }
};

}  // namespace

// Shown, then one tick of its timer fills the port boxes, as they are filled once it is open.
GALLERY_WINDOW(service_mode, {1485, 1154, 1155, 1156, 1157, 1158, 1159, 1160, 1161, 1162, 1488,
                              1489, 1483, 1484, 1492, 1478, 1}) {
    static LoggedMachine machine;
    static MachineProfile profile;
    static MachineParam settings;
    static MachineStatus status;
    status.portWords = {0x80, 0x280, 0, 0x2a, 0x100, 0, 0xbeef, 0, 0x1};
    auto dialog = std::make_unique<CServiceModeDlg>(&profile, &settings, &status, &machine);
    dialog->show();
    dialog->OnTimer(CServiceModeDlg::kTimerId);
    return dialog;
}

GALLERY_WINDOW(eeprom, {1486, 1487, 1488, 1489, 1490, 1482, 1484, 1491, 1}) {
    static CCGBase machine;
    static std::array<std::uint8_t, 589> image{};
    image[3] = 0x2a;
    image[4] = 0x80;  // Calib.cy, the most negative value a field holds
    image[112] = 'K', image[113] = 'T', image[114] = '3';
    image[152 + 144] = 67;
    image[152 + 160] = 0x0b, image[152 + 161] = 0xb8;
    return std::make_unique<CEepromDlg>(&machine, image.data(), 588);
}

GALLERY_WINDOW(application_data, {1154, 1155, 1156, 1486, 1487, 1488, 1482, 1483, 1484, 1485, 2}) {
    static MachineParam settings;
    // The gallery has no application folders: the paths a machine's folders typically have, there
    // before the dialog is shown, as the program's are.
    const QString data = QStringLiteral("/home/operator/.local/share/Trelmar Corporation/CV_KT316");
    return std::make_unique<CAppDataDlg>(
        &settings, CAppDataDlg::Folders{data + QStringLiteral("/Id/3"), data,
                                        data + QStringLiteral("/ProcessLog")});
}
