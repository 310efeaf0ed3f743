#include "dialogs/CAtcHeightDlg.h"
#include "dialogs/CDrillWorkpieceDlg.h"
#include "dialogs/CFirmUpdateDlg.h"
#include "dialogs/CRotCenterDlg.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "tests/gallery/Gallery.h"

// The measurement dialogs and the firmware update, without a machine: their timers and
// buttons find none and do nothing.
GALLERY_WINDOW(atc_height, {1469, 1473, 2, 1}) {
    return std::make_unique<CAtcHeightDlg>(nullptr);
}

GALLERY_WINDOW(drill_workpiece, {1418, 1420, 1419, 1416, 1027, 1}) {
    return std::make_unique<CDrillWorkpieceDlg>(MachineRecords{});
}

namespace {

std::unique_ptr<QWidget> RotationCentre(int atc) {
    static MachineParam settings[2];
    settings[atc].nATC = atc;
    return std::make_unique<CRotCenterDlg>(MachineRecords{nullptr, &settings[atc]});
}

}  // namespace

GALLERY_WINDOW(rotation_center_with_atc, {1468, 1, 2}) {
    return RotationCentre(1);
}

GALLERY_WINDOW(rotation_center_without_atc, {1468, 1, 2}) {
    return RotationCentre(0);
}

namespace {

// A boot loader halfway through writing the firmware.
class WritingBootLoader final : public CCGBase {
public:
    int IsBootMode(std::uint8_t& stateCode, std::uint8_t& progress, QString& text) override {
        stateCode = 4;
        progress = 60;
        text = QStringLiteral("T001");
        return 1;
    }
};

}  // namespace

// Shown, then a firmware file dropped on it and one tick of its timer, as the operator's drop and
// the boot loader's progress reach it once it is open.
GALLERY_WINDOW(firmware_update, {1154, 1461, 1421, 1458, 1, 1462, 1460}) {
    static WritingBootLoader bootLoader;
    auto dialog = std::make_unique<CFirmUpdateDlg>(&bootLoader);
    dialog->show();
    dialog->OnDropFiles({QStringLiteral("/home/operator/firmware/KT316_MAIN_V2100.mot")});
    dialog->OnTimer(CFirmUpdateDlg::kTimerId);
    return dialog;
}
