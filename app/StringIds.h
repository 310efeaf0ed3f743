#pragma once

// String ids of the application shell's texts (resources/strings_en.cpp, strings_ja.cpp).
namespace ids {

inline constexpr unsigned kDocumentTemplate = 128;  // "Corvane\n\nCorvane\nSetting File ..."
inline constexpr unsigned kOpenFilter = 129;        // "Setting File (*.cvn)|*.cvn|..."
inline constexpr unsigned kCompanyKey = 200;        // "Trelmar Corporation"
inline constexpr unsigned kOpenTitle = 300;         // "Open"
inline constexpr unsigned kInstanceName = 435;      // "CV_KT316"
inline constexpr unsigned kProductName = 506;       // "Corvane", every message box's caption
inline constexpr unsigned kSimulationMode = 507;  // "Simulation Mode", the simulated machine's name
inline constexpr unsigned kToolbarCaptions = 470;  // 470-479, the ten toolbar buttons
inline constexpr unsigned kAppName = 57344;        // "Corvane"
inline constexpr unsigned kIdleMessage = 57345;    // "Ready", the status bar's message pane
inline constexpr unsigned kUntitled = 61440;       // "Untitled"

// Folders and files the run needs that could not be made.
inline constexpr unsigned kMachineFolderFailed = 41200;  // the machine's data folder
inline constexpr unsigned kLockFolderFailed = 41201;     // the one-copy lock: no start
inline constexpr unsigned kProcessLogFailed = 41202;     // the process-log folder
inline constexpr unsigned kProfileNotSaved = 41203;      // the application profile at exit
// The same, when HOME names no folder and so none of them has a place.
inline constexpr unsigned kNoHomeLockFolder = 41204;
inline constexpr unsigned kNoHomeProcessLog = 41205;
inline constexpr unsigned kNoHomeMachineFolder = 41206;
inline constexpr unsigned kNoHomeProfile = 41207;
inline constexpr unsigned kNoDisplay = 41208;  // no display and no Qt platform: no start

// Texts the original kept in its menu and dialog templates.
inline constexpr unsigned kMenuTexts = 40100;   // 40100-40199, the main frame's menus
inline constexpr unsigned kAboutTexts = 40200;  // 40200-40205, the About box

}  // namespace ids
