/*
 * Names the numbers under which the dialogs' code asks platform::LoadString for its texts. Each
 * value has to agree with the string table: a number changed here alone brings up another text or
 * none. A constant beginning with kFirst opens a run of consecutive ids, whose later texts are
 * reached by adding an index.
 */
#pragma once

// Ids of the texts the tool, magazine and tool-offset dialogs show (string tables).
namespace tool_ids {

// This text does more than appear on screen: the tool file search and the tool file paths are
// built with it, and it counts towards the file name limit. It holds no dot, which ToolFilePath
// adds. A different text would leave existing tool files unfound.
inline constexpr unsigned kToolExtension = 431;  // "tol"
inline constexpr unsigned kMillimetre = 1100;
inline constexpr unsigned kInch = 1101;
inline constexpr unsigned kDegree = 1102;
inline constexpr unsigned kNewTool = 1200;
inline constexpr unsigned kCopyOf = 1201;
// The button's caption only; the control id it is registered under is platform::kIdOk.
inline constexpr unsigned kOk = 1305;
inline constexpr unsigned kCancel = 1306;
// Six texts in a row, index 0 to 5: index 3 is id 2303.
inline constexpr unsigned kFirstToolType = 2300;  // 2300 to 2305
inline constexpr unsigned kFirstMaterial = 2320;  // 2320 and 2321
inline constexpr unsigned kNoStockerTool = 2600;
inline constexpr unsigned kNoToolTime = 2601;
inline constexpr unsigned kNoLengthOffset = 2602;
inline constexpr unsigned kNoDiameterOffset = 2603;
inline constexpr unsigned kReinstall = 5001;
inline constexpr unsigned kForbiddenCharacters = 5008;
inline constexpr unsigned kNameRegistered = 6001;
inline constexpr unsigned kCoverCollision = 6011;
inline constexpr unsigned kResetTime = 6031;
inline constexpr unsigned kToolInOtherStocker = 6033;
inline constexpr unsigned kAttachSensorCable = 6116;
inline constexpr unsigned kMeasurementFinished = 6120;
inline constexpr unsigned kMeasurementStopped = 6124;
inline constexpr unsigned kSensorLoose = 6310;
inline constexpr unsigned kEnterInteger = 61712;
inline constexpr unsigned kEnterNumber = 61713;
inline constexpr unsigned kEnterPositiveInteger = 61719;

// Texts of the dialogs themselves, 41600-41699.
inline constexpr unsigned kRegisterToolCaption = 41600;
inline constexpr unsigned kAdd = 41601;
inline constexpr unsigned kCopy = 41602;
inline constexpr unsigned kDelete = 41603;
inline constexpr unsigned kToolSpecifications = 41604;
inline constexpr unsigned kToolName = 41605;
inline constexpr unsigned kToolType = 41606;
inline constexpr unsigned kComposition = 41607;
inline constexpr unsigned kBlades = 41608;
// Ten labels, index 0 to 9, the last at 41609 + 9 = 41618. kTimeInUse follows directly, so the run
// cannot grow in place.
inline constexpr unsigned kFirstLengthLabel = 41609;  // 41609 to 41618, in field order
inline constexpr unsigned kTimeInUse = 41619;
inline constexpr unsigned kHours = 41620;
inline constexpr unsigned kReset = 41621;
inline constexpr unsigned kToolFileExists = 41622;
inline constexpr unsigned kNameTooLong = 41623;
inline constexpr unsigned kToolFileNotWritten = 41624;
// The stocker's tool file no longer exists (its path in the tip).
inline constexpr unsigned kMissingStockerTool = 41625;

// A new group starts here; 41626 to 41629 have no name in this list.
inline constexpr unsigned kMagazineCaption = 41630;
inline constexpr unsigned kNumberHead = 41631;
inline constexpr unsigned kToolHead = 41632;
inline constexpr unsigned kTimeInUseHead = 41633;
inline constexpr unsigned kLengthOffsetNumber = 41634;
inline constexpr unsigned kDiameterOffsetNumber = 41635;
inline constexpr unsigned kOffsetHead = 41636;
inline constexpr unsigned kMeasure = 41637;
inline constexpr unsigned kMeasureAll = 41638;
inline constexpr unsigned kStopMeasuring = 41639;

inline constexpr unsigned kAttachCaption = 41650;
inline constexpr unsigned kToolSelection = 41651;
inline constexpr unsigned kReplace = 41652;
inline constexpr unsigned kToolIn = 41653;
inline constexpr unsigned kStockerNumber = 41654;
inline constexpr unsigned kReturn = 41655;
inline constexpr unsigned kHeldToolToStocker = 41656;
inline constexpr unsigned kForcedReleaseGroup = 41657;
inline constexpr unsigned kRelease = 41658;
inline constexpr unsigned kHeldToolImmediately = 41659;
inline constexpr unsigned kSupportTheTool = 41660;
inline constexpr unsigned kMagazineToolGroup = 41661;
inline constexpr unsigned kOpenCoverStep = 41662;
inline constexpr unsigned kMountToolStep = 41663;
inline constexpr unsigned kSpecifyToolStep = 41664;
inline constexpr unsigned kOpenCover = 41665;
inline constexpr unsigned kCloseCover = 41666;
inline constexpr unsigned kMagazineSettings = 41667;
inline constexpr unsigned kClose = 41668;

// The diameter caption comes before the length caption, while kLengthOffsetNumber comes before
// kDiameterOffsetNumber, so one index cannot serve both pairs.
inline constexpr unsigned kDiameterOffsetCaption = 41680;
inline constexpr unsigned kLengthOffsetCaption = 41681;

}  // namespace tool_ids
