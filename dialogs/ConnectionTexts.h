/*
 * Names the string-table numbers that dialogs hand to LoadString, so that no dialog code has to
 * spell them out. The numbers below 41000 lie scattered, while the dialogs' own texts sit in two
 * blocks of a hundred. Changing a number here means changing the string table with it.
 */
#pragma once

// Ids of the texts the connection, notice and simulation dialogs show (string tables).
namespace connect_ids {

inline constexpr unsigned kTql = 1303;            // "TQL-1"
inline constexpr unsigned kNcCode = 1304;         // "NC-CODE"
inline constexpr unsigned kOk = 1305;             // "OK"
// Text ids and control ids are separate number spaces: 1306 is also the icon label's control id in
// CWaitMessageDlg.
inline constexpr unsigned kCancel = 1306;         // "Cancel"
inline constexpr unsigned kForcedRelease = 1307;  // "Forced Release"
inline constexpr unsigned kQuit = 1308;           // "Quit"
inline constexpr unsigned kNoResponse = 6030;
inline constexpr unsigned kCommandSetSet = 6107;
inline constexpr unsigned kDontShowAgain = 6108;
inline constexpr unsigned kChooseCommandSet = 6109;
inline constexpr unsigned kPressEnter = 6113;
inline constexpr unsigned kToolGripped = 6114;
inline constexpr unsigned kToolGrippedHandy = 6115;
inline constexpr unsigned kAirPressureError = 3324;

// Texts of the dialogs themselves, 41000-41099.
inline constexpr unsigned kNoMachine = 41000;
inline constexpr unsigned kReseek = 41001;
inline constexpr unsigned kSeveralMachines = 41002;
inline constexpr unsigned kEmergencyStop = 41003;
inline constexpr unsigned kEmergencyProcedure = 41004;
inline constexpr unsigned kMachineDetected = 41005;
inline constexpr unsigned kModelName = 41006;
inline constexpr unsigned kMachineId = 41007;
inline constexpr unsigned kMachineIdChanged = 41008;
inline constexpr unsigned kCommandSetCaption = 41009;
inline constexpr unsigned kSet = 41010;
inline constexpr unsigned kClose = 41011;
inline constexpr unsigned kHandyPanelWait = 41012;
// Last number in use in this block; 41014 to 41099 are still unused here.
inline constexpr unsigned kChooseMachineId = 41013;

// Texts of the simulation dialogs, 41100-41199.
inline constexpr unsigned kSelectUnits = 41100;
// This id and the next two label the check boxes of CUnitSelectDlg, in that order.
inline constexpr unsigned kAtcUnit = 41101;
inline constexpr unsigned kRotaryUnit = 41102;
inline constexpr unsigned kHandyPanel = 41103;
inline constexpr unsigned kSimPanelCaption = 41104;
inline constexpr unsigned kStockerState = 41105;
// Base of a run: stocker n has the text kStocker1 + n - 1, so stocker 3 is 41108. The next
// constant is 41110, which leaves no room for a fifth.
inline constexpr unsigned kStocker1 = 41106;  // 41106-41109, "Stocker 1" to "Stocker 4"
inline constexpr unsigned kSensor = 41110;
inline constexpr unsigned kToolSensor = 41111;
inline constexpr unsigned kSpindleCover = 41112;
inline constexpr unsigned kAirPressure = 41113;
inline constexpr unsigned kNormalError = 41114;
inline constexpr unsigned kFatalError = 41115;
inline constexpr unsigned kClearError = 41116;

}  // namespace connect_ids
