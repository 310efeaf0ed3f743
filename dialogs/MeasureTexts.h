/*
 * Names the string-table numbers of the measurement and firmware-update texts. Most ids stand for
 * one text, but two of them are the base of a run, and the others of that run are reached by
 * adding an index. The numbers in such a run must stay consecutive and must not be given to
 * another text.
 */
#pragma once

// String ids of the measurement and firmware-update dialogs: the table texts and the texts of
// their windows.
namespace measure_ids {

inline constexpr unsigned kAttachToZSensor = 6116;
inline constexpr unsigned kMeasurementFinished = 6118;
inline constexpr unsigned kMeasurementStopped = 6119;
inline constexpr unsigned kRotCenterCheckAtc = 6121;
inline constexpr unsigned kRotCenterCheckSpindle = 6122;
inline constexpr unsigned kContinue = 6300;
inline constexpr unsigned kRotCenterQuit = 6301;
inline constexpr unsigned kMoveCableToY = 6305;
inline constexpr unsigned kTurnSpindleHalf = 6307;
inline constexpr unsigned kRotCenterComplete = 6309;
inline constexpr unsigned kSensorLoose = 6310;
inline constexpr unsigned kSensorNotFound = 6311;
// The id of a state is this plus its code, so code 13 gives 6414. The next number is
// kFirmUpdateDone, so a code 14 would show that text instead.
inline constexpr unsigned kFirstBootState = 6401;  // code 0; codes 0 to 13 follow in order
inline constexpr unsigned kFirmUpdateDone = 6415;
inline constexpr unsigned kRotCenterCaption = 32830;

// 1305 is the same table entry as setup_ids::kOk, so both sets of windows share its text.
inline constexpr unsigned kOk = 1305;
inline constexpr unsigned kQuit = 1308;
inline constexpr unsigned kClose = 41011;

inline constexpr unsigned kAtcCaption = 41700;
inline constexpr unsigned kAtcInstruction = 41701;
inline constexpr unsigned kStartDetection = 41702;
inline constexpr unsigned kDrillCaption = 41703;
inline constexpr unsigned kDrillInstruction = 41704;
// Step index 0 to 4 gives 41705 to 41709; index 5 would already be kRotate.
inline constexpr unsigned kDrillFirstStep = 41705;  // five steps in order
inline constexpr unsigned kRotate = 41710;
inline constexpr unsigned kStop = 41711;
inline constexpr unsigned kRotCenterTitle = 41712;
inline constexpr unsigned kFirmCaption = 41713;
inline constexpr unsigned kFileLabel = 41714;
inline constexpr unsigned kCurrentVersion = 41715;
inline constexpr unsigned kStatusLabel = 41716;
inline constexpr unsigned kReference = 41717;
inline constexpr unsigned kUpdate = 41718;
inline constexpr unsigned kZeroPercent = 41719;
inline constexpr unsigned kHundredPercent = 41720;
inline constexpr unsigned kExit = 41721;

inline constexpr unsigned kAtcHeightFailed = 41750;
inline constexpr unsigned kPositionUnread = 41751;
inline constexpr unsigned kFirmwareUnreadable = 41752;
inline constexpr unsigned kFirmwareEmpty = 41753;
inline constexpr unsigned kFirmwareNotSent = 41754;

}  // namespace measure_ids
