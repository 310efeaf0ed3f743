/*
 * Builds the connection, notice and simulation dialogs in fixed states for the gallery. Each
 * GALLERY_WINDOW block names a window, lists the control ids it must carry, and returns the widget
 * to its caller, which owns it. State is put into a dialog before it is returned, so it is in
 * place when the gallery shows the window. Records handed over by pointer are function-local
 * statics, because the dialog goes on living after its builder has returned.
 */
#include "dialogs/CCommandSetDlg.h"
#include "dialogs/CCommandSetNoticeDlg.h"
#include "dialogs/CCommandSetWaitDlg.h"
#include "dialogs/CEmergencyStopDlg.h"
#include "dialogs/CHandyPanelWaitDlg.h"
#include "dialogs/CMachineDetectedDlg.h"
#include "dialogs/CMachineIdChangedDlg.h"
#include "dialogs/CMachineListDlg.h"
#include "dialogs/CNoMachineDlg.h"
#include "dialogs/CNoResponseDlg.h"
#include "dialogs/CSimPanelDlg.h"
#include "dialogs/CToolGrippedDlg.h"
#include "dialogs/CUnitSelectDlg.h"
#include "dialogs/CWaitMessageDlg.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/StringTable.h"
#include "tests/gallery/Gallery.h"

// The connection and notice dialogs and the two simulation dialogs, without a machine: their
// timers find none and do nothing.
GALLERY_WINDOW(no_machine, {1239, 1, 1308}) {
    return std::make_unique<CNoMachineDlg>();
}

GALLERY_WINDOW(machine_list, {1306, 1286, 1}) {
    auto dialog = std::make_unique<CMachineListDlg>();
    // Two sample rows, since no machine is there to fill the list.
    dialog->m_entries = {"KT-316   (No.1)", "KT-316   (No.3)"};
    return dialog;
}

GALLERY_WINDOW(no_response, {1239, 1299, 1, 1308}) {
    return std::make_unique<CNoResponseDlg>();
}

GALLERY_WINDOW(emergency_stop, {1239, 1}) {
    return std::make_unique<CEmergencyStopDlg>();
}

GALLERY_WINDOW(machine_detected, {1306, 1100, 1305, 1}) {
    auto dialog = std::make_unique<CMachineDetectedDlg>();
    dialog->m_settings.nMachineID = 3;
    return dialog;
}

GALLERY_WINDOW(machine_id_changed, {1239, 1}) {
    return std::make_unique<CMachineIdChangedDlg>();
}

GALLERY_WINDOW(command_set, {1432, 1434, 1435, 1, 2}) {
    // Separate from the static of the same name in command_set_notice, so the value set there does
    // not reach this dialog.
    static MachineParam settings;
    return std::make_unique<CCommandSetDlg>(nullptr, &settings);
}

GALLERY_WINDOW(command_set_wait, {1440, 1}) {
    return std::make_unique<CCommandSetWaitDlg>(nullptr);
}

GALLERY_WINDOW(command_set_notice, {1436, 1437, 1438, 1}) {
    static MachineParam settings;
    settings.dwCommandSet = 1;
    return std::make_unique<CCommandSetNoticeDlg>(&settings);
}

GALLERY_WINDOW(tool_gripped, {1239, 1471, 1, 2}) {
    return std::make_unique<CToolGrippedDlg>(nullptr);
}

GALLERY_WINDOW(tool_gripped_handy_panel, {1239, 1471, 1, 2}) {
    auto dialog = std::make_unique<CToolGrippedDlg>(nullptr);
    dialog->m_handyPanel = 1;
    return dialog;
}

GALLERY_WINDOW(wait_message, {1306, 1472}) {
    auto dialog = std::make_unique<CWaitMessageDlg>(nullptr);
    // The text is fetched as the builder runs, so the language has to be chosen beforehand.
    dialog->m_text = platform::LoadString(6600);
    return dialog;
}

// With no required ids, just the layout faults can be reported for this window.
GALLERY_WINDOW(handy_panel_wait, {}) {
    return std::make_unique<CHandyPanelWaitDlg>(nullptr, nullptr);
}

GALLERY_WINDOW(unit_select, {1479, 1495, 1496, 1}) {
    return std::make_unique<CUnitSelectDlg>();
}

GALLERY_WINDOW(simulation_panel,
               {1503, 1496, 1497, 1498, 1499, 1479, 1500, 1501, 1482, 1483, 1484}) {
    static MachineParam settings;
    static MachineStatus status;
    // Set before Start, which receives the address of these settings.
    settings.bUseATC = 1;
    auto panel = std::make_unique<CSimPanelDlg>();
    panel->Start(&settings, &status, nullptr);
    return panel;
}
