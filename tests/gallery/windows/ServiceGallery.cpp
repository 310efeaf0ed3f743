#include <array>
#include <cstdint>

#include <QApplication>
#include <QLineEdit>

#include "dialogs/CAppDataDlg.h"
#include "dialogs/CEepromDlg.h"
#include "dialogs/CServiceModeDlg.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/WindowPlacement.h"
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
    auto dialog = std::make_unique<CAppDataDlg>(&settings);
    // The gallery has no application folders: the paths a machine's folders typically have.
    dialog->show();
    const QString data = QStringLiteral("/home/operator/.local/share/Trelmar Corporation/CV_KT316");
    const QString paths[CAppDataDlg::kRows] = {data + QStringLiteral("/Id/3"), data,
                                               data + QStringLiteral("/ProcessLog")};
    for (int row = 0; row < CAppDataDlg::kRows; ++row) {
        platform::FindControl<QLineEdit>(dialog.get(), CAppDataDlg::kFolderIds[row])
            ->setText(paths[row]);
    }
    // As the program shows it: its paths are there before it is placed.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    platform::KeepOnScreen(*dialog);
    return dialog;
}
