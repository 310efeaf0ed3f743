/*
 * Builds the Set Base Point and Tool Movement dialogs over one shared set of machine records. A
 * builder first calls the free function Records, which resets the records and fills in sample
 * values, then adjusts the state if needed, and last passes the pointers to the dialog. Since the
 * records are shared, a further call changes them under a dialog that is still open, so the
 * windows are meant to be built and used one after another.
 */
#include <memory>

#include "app/JogDialogState.h"
#include "dialogs/CSetBasePointDlg.h"
#include "dialogs/CToolMoveDlg.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "tests/gallery/Gallery.h"

// Set Base Point and Tool Movement on a machine that answers nothing (the base's defaults).
namespace {

struct JogRecords {
    MachineParam settings;
    MachineProfile profile;
    MachineStatus status;
    CCGBase machine;
    JogDialogState state;

    // The result holds pointers into this object, which must therefore outlive the dialog that
    // gets them.
    MachineRecords Records() { return {&profile, &settings, &status, &machine}; }
};

JogRecords& Records(int commandSet, int rotaryAxes) {
    static JogRecords records;
    // Clears what an earlier window left behind; the machine object is not reset.
    records.settings = {};
    records.profile = {};
    records.status = {};
    records.state = {};
    records.settings.dwCommandSet = commandSet;
    // Records(1, 1) gives coordinate system 3, Records(0, 0) gives 1.
    records.settings.eCoordSys = commandSet ? 3 : 1;
    records.settings.nRotAxis = rotaryAxes;
    records.settings.vaBasePointXYZ[0] = {12.346, -1.234, -20.5};
    records.settings.vaBasePointXYZ[2] = {105.25, 48.0, -32.125};
    records.state.coordinateBits = 5;
    return records;
}

// Joins the jog and step ids common to both dialogs with those of this dialog alone.
std::vector<int> SetBasePointIds() {
    std::vector<int> ids(CJogDialog::kJogIds.begin(), CJogDialog::kJogIds.end());
    ids.insert(ids.end(), CJogDialog::kStepIds.begin(), CJogDialog::kStepIds.end());
    ids.insert(ids.end(),
               {1040, 1347, 1213, 1215, 1342, 1346, 1362, 1267, 1361, 1368, 1367, 1353, 1354, 1355,
                1154, 1155, 1156, 1348, 1349, 1092, 1350, 1351, 1357, 1358, 1360, 1356, 1});
    return ids;
}

std::vector<int> ToolMoveIds() {
    std::vector<int> ids(CJogDialog::kJogIds.begin(), CJogDialog::kJogIds.end());
    ids.insert(ids.end(), CJogDialog::kStepIds.begin(), CJogDialog::kStepIds.end());
    ids.insert(ids.end(), {1367, 1368, 1369, 1370, 1371, 1213, 1215, 1207, 1208, 1209, 1214, 1034,
                           1040, 1042, 1044, 1035, 1041, 1043, 1045, 1361, 1362, 1204, 1206, 1027,
                           1030, 1029, 1031, 1032, 1441, 1357, 1358, 1360, 1356, 1});
    return ids;
}

}  // namespace

GALLERY_WINDOW(set_base_point_native, SetBasePointIds()) {
    JogRecords& r = Records(0, 0);
    return std::make_unique<CSetBasePointDlg>(r.Records(), nullptr, &r.state);
}

GALLERY_WINDOW(set_base_point_nc, SetBasePointIds()) {
    JogRecords& r = Records(1, 1);
    return std::make_unique<CSetBasePointDlg>(r.Records(), nullptr, &r.state);
}

GALLERY_WINDOW(tool_movement_nc, ToolMoveIds()) {
    JogRecords& r = Records(1, 1);
    return std::make_unique<CToolMoveDlg>(r.Records(), nullptr, &r.state);
}

GALLERY_WINDOW(tool_movement_native_relative, ToolMoveIds()) {
    JogRecords& r = Records(0, 0);
    // Has to follow the Records call, which would clear it, and comes before the dialog is built
    // so that it starts out relative.
    r.state.relative = 1;
    auto dialog = std::make_unique<CToolMoveDlg>(r.Records(), nullptr, &r.state);
    dialog->m_inch = 1;
    return dialog;
}
