/*
 * Names the string-table numbers of the jog dialogs' texts, to be passed to a string lookup. The
 * values must match the entries of the table, since nothing here ties a name to its text. The
 * dialogs' own ids lie in two runs from 41400 and 41430, followed by ids shared with other
 * windows. Being inline constants, they can be included from several source files without
 * clashing.
 */
#pragma once

// String ids of the jog dialogs' own texts (captions, labels and buttons).
namespace jog_ids {

inline constexpr unsigned kSetBasePoint = 41400;
inline constexpr unsigned kHere = 41401;
inline constexpr unsigned kAtCentre = 41402;
inline constexpr unsigned kZBySensor = 41403;
inline constexpr unsigned kAtMachineCoordinate = 41404;
inline constexpr unsigned kSet = 41405;
inline constexpr unsigned kSpindleSpeed = 41406;
inline constexpr unsigned kRpm = 41407;
inline constexpr unsigned kCoordinateSystem = 41408;
inline constexpr unsigned kOffsetFromExofs = 41409;
inline constexpr unsigned kOneStep = 41410;
inline constexpr unsigned kTenSteps = 41411;
inline constexpr unsigned kHundredSteps = 41412;
inline constexpr unsigned kLowSpeed = 41413;
inline constexpr unsigned kHighSpeed = 41414;
inline constexpr unsigned kX = 41415;
inline constexpr unsigned kY = 41416;
inline constexpr unsigned kZ = 41417;
inline constexpr unsigned kApply = 41418;
inline constexpr unsigned kStartDetection = 41419;
inline constexpr unsigned kQuit = 41420;
inline constexpr unsigned kReturnToOrigin = 41421;
inline constexpr unsigned kClose = 41422;

// A second run: 41423 to 41429 are unused in this namespace, which leaves room to extend the first
// run without renumbering.
inline constexpr unsigned kToolMovement = 41430;
inline constexpr unsigned kMoveTo = 41431;
inline constexpr unsigned kAxisX = 41432;
inline constexpr unsigned kAxisY = 41433;
inline constexpr unsigned kAxisZ = 41434;
inline constexpr unsigned kAxisA = 41435;
inline constexpr unsigned kDegrees = 41436;
inline constexpr unsigned kDestination = 41437;
inline constexpr unsigned kCoordinates = 41438;
inline constexpr unsigned kRelative = 41439;
inline constexpr unsigned kStop = 41440;
inline constexpr unsigned kMove = 41441;
inline constexpr unsigned kMoveToView = 41442;
inline constexpr unsigned kRotate = 41443;
inline constexpr unsigned kGetCurrent = 41444;

// Texts of the string table the dialogs share with the panel.
inline constexpr unsigned kMm = 1100;
// 1100 and 1101 are also setup_ids::kMillimetre and setup_ids::kInch, so changing either text in
// the table changes it for both sets of windows.
inline constexpr unsigned kInch = 1101;
inline constexpr unsigned kStartSpindle = 32788;
inline constexpr unsigned kStopSpindle = 32789;

}  // namespace jog_ids
