#pragma once

// String ids of the Machine Setup, Table Selection, setup sheet and Preferences windows: the
// texts of their templates (ids of our own) and the string-table texts they load.
namespace setup_ids {

inline constexpr unsigned kSetupCaption = 473;     // "Setup"
inline constexpr unsigned kMillimetre = 1100;      // "mm"
inline constexpr unsigned kInch = 1101;            // "inch"
inline constexpr unsigned kOk = 1305;              // "OK"
inline constexpr unsigned kCancel = 1306;          // "Cancel"
inline constexpr unsigned kAccelFirst = 2500;      // "0.2", "0.1", "0.05"
inline constexpr unsigned kUnknownSpindle = 2702;  // "Unknown"
inline constexpr unsigned kNoDriverInfo = 5006;    // "Cannot get driver information."
inline constexpr unsigned kEnterNumber = 61713;    // "Please enter a number."
inline constexpr unsigned kNumberBetween = 61715;  // "... between %1 and %2."

// Machine Setup.
inline constexpr unsigned kMachineSetup = 41500;
inline constexpr unsigned kModelName = 41501;
inline constexpr unsigned kNumber = 41502;
inline constexpr unsigned kSpindleUnit = 41503;
inline constexpr unsigned kTable = 41504;
inline constexpr unsigned kChange = 41505;
inline constexpr unsigned kReseek = 41506;
inline constexpr unsigned kPrinterName = 41507;
inline constexpr unsigned kStatus = 41508;
inline constexpr unsigned kType = 41509;
inline constexpr unsigned kLocation = 41510;
inline constexpr unsigned kComments = 41511;
inline constexpr unsigned kIdling = 41512;

// Table Selection.
inline constexpr unsigned kTableSelection = 41516;
inline constexpr unsigned kChooseTable = 41517;
inline constexpr unsigned kTableLabel = 41518;

// "Modeling Machine" page.
inline constexpr unsigned kMachinePage = 41520;
inline constexpr unsigned kCtrlSpindle = 41521;
inline constexpr unsigned kPauseOnClip = 41522;
inline constexpr unsigned kAcceleration = 41523;
inline constexpr unsigned kGravity = 41524;
inline constexpr unsigned kThickness = 41525;
inline constexpr unsigned kSpindleTime = 41526;
inline constexpr unsigned kHours = 41527;
inline constexpr unsigned kMinutes = 41528;

// "NC Code" page.
inline constexpr unsigned kNcPage = 41530;
inline constexpr unsigned kCompType = 41531;
inline constexpr unsigned kCompA = 41532;
inline constexpr unsigned kCompB = 41533;
inline constexpr unsigned kDecimalPoint = 41534;
inline constexpr unsigned kConventional = 41535;
inline constexpr unsigned kCalcAll = 41536;
inline constexpr unsigned kCalcF = 41537;
inline constexpr unsigned kCalcIjk = 41538;
inline constexpr unsigned kBlockSkip = 41539;
inline constexpr unsigned kEnabled = 41540;
inline constexpr unsigned kDisabled = 41541;

// "Correction" page.
inline constexpr unsigned kCorrectionPage = 41545;
inline constexpr unsigned kCorrectionNote = 41546;
inline constexpr unsigned kDistanceAdjustment = 41547;
inline constexpr unsigned kAxisX = 41548;
inline constexpr unsigned kAxisY = 41549;
inline constexpr unsigned kAxisZ = 41550;
inline constexpr unsigned kAxisA = 41551;
inline constexpr unsigned kPercent = 41552;

// "Rotary axis unit" page.
inline constexpr unsigned kRotaryPage = 41555;
inline constexpr unsigned kRotaryNote = 41556;
inline constexpr unsigned kRotaryArea = 41557;
inline constexpr unsigned kExpandArea = 41558;

// Preferences.
inline constexpr unsigned kPreferences = 41560;
inline constexpr unsigned kUnit = 41561;
inline constexpr unsigned kMillimeters = 41562;
inline constexpr unsigned kInches = 41563;
inline constexpr unsigned kJogAsTool = 41564;

}  // namespace setup_ids
