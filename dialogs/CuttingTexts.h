#pragma once

// Ids of the texts the cutting dialogs show: the Cut dialog, the Export progress and Stop
// Cutting dialogs and the Test Cutting dialog.
namespace cut_ids {

inline constexpr unsigned kPreviewFace = 402;     // "MS Gothic"
inline constexpr unsigned kListHeader = 423;      // "CORVANE_OUTPUT_FILE_LIST"
inline constexpr unsigned kListExtension = 432;   // "ofl"
inline constexpr unsigned kQuitCutting = 1302;    // "Quit Cutting"
inline constexpr unsigned kCancel = 1306;         // "Cancel"
inline constexpr unsigned kNoDriverInfo = 5006;   // "Cannot get driver information."
inline constexpr unsigned kFileMissing = 5009;    // "The next set of milling data was not found..."
inline constexpr unsigned kOutputAgain = 6112;    // "Output data again?"
inline constexpr unsigned kCannotSave = 6201;     // "Unable to open file for saving."
inline constexpr unsigned kDryRunWarning = 6204;  // "This performs a dry run..."
inline constexpr unsigned kWrongListFormat = 6206;  // "File format is different."

inline constexpr unsigned kOutputDestination = 41300;
inline constexpr unsigned kPort = 41301;
inline constexpr unsigned kOutputFileList = 41302;
inline constexpr unsigned kPreview = 41303;
inline constexpr unsigned kTest = 41304;
inline constexpr unsigned kDrillWorkpiece = 41305;
inline constexpr unsigned kOutput = 41306;
inline constexpr unsigned kApply = 41307;
inline constexpr unsigned kSave = 41308;
inline constexpr unsigned kOpen = 41309;
inline constexpr unsigned kPauseAtEachFile = 41310;
inline constexpr unsigned kWorkpieceLength = 41311;
inline constexpr unsigned kCutCaption = 41312;
inline constexpr unsigned kExportCaption = 41313;
inline constexpr unsigned kStopCuttingCaption = 41314;
inline constexpr unsigned kTestCuttingCaption = 41315;
inline constexpr unsigned kStopPaused = 41316;
inline constexpr unsigned kStopSteps = 41317;
inline constexpr unsigned kStopWait = 41318;
inline constexpr unsigned kFileLabel = 41319;
inline constexpr unsigned kCoordinateSystem = 41320;
inline constexpr unsigned kOverrides = 41321;
inline constexpr unsigned kCuttingSpeed = 41322;
inline constexpr unsigned kMovementSpeed = 41323;
inline constexpr unsigned kSpindleSpeed = 41324;
inline constexpr unsigned kPercent = 41325;
inline constexpr unsigned kCancelTest = 41326;
inline constexpr unsigned kTargetIsSource = 41327;
inline constexpr unsigned kWriteFailed = 41328;
// Tool tips of the picture buttons.
inline constexpr unsigned kAddTip = 41330;
inline constexpr unsigned kDeleteTip = 41331;
inline constexpr unsigned kUpTip = 41332;
inline constexpr unsigned kDownTip = 41333;
inline constexpr unsigned kDeleteAllTip = 41334;
inline constexpr unsigned kExportTip = 41335;
inline constexpr unsigned kStepTip = 41336;
inline constexpr unsigned kPauseTip = 41337;
inline constexpr unsigned kRunTip = 41338;
inline constexpr unsigned kDryRunTip = 41339;

}  // namespace cut_ids
