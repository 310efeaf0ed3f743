/*
 * Fixes the numbers that tie the operation panel's code together: control ids as int, and ids into
 * the string tables as unsigned. Being inline constexpr, they can be included by several .cpp
 * files without a clash of definitions and can stand in case labels. Entries are grouped by use
 * and not by value, and nothing here checks that a value is free, so a new one must be compared
 * with the whole list. int and unsigned convert implicitly, so a control id passed where a text id
 * is wanted can still compile.
 */
#pragma once

// Control ids of the operation panel's form, and the string ids of its texts.
namespace panel_ids {

// Controls.
inline constexpr int kCoordIcon = 1214;
inline constexpr int kCoordCombo = 1213;
inline constexpr int kXIcon = 1216;
inline constexpr int kYIcon = 1218;
inline constexpr int kZIcon = 1220;
// The readouts run on from X 1279 to Z 1281, with A next at 1282, but icons and units alternate (X
// 1216 and 1217, Y 1218 and 1219). The step from icon to readout is therefore 63 for X and 62 for
// Y, so each control has to be named and not computed from its axis.
inline constexpr int kXValue = 1279;
inline constexpr int kYValue = 1280;
inline constexpr int kZValue = 1281;
inline constexpr int kXUnit = 1217;
inline constexpr int kYUnit = 1219;
inline constexpr int kZUnit = 1221;
inline constexpr int kALamp = 1227;
inline constexpr int kAValue = 1282;
inline constexpr int kAUnit = 1228;
inline constexpr int kSpindleIcon = 1224;
inline constexpr int kSpindleValue = 1284;
inline constexpr int kRpmUnit = 1225;
inline constexpr int kSpindleBuddy = 1154;
inline constexpr int kSpindleSpin = 1003;
inline constexpr int kFeedIcon = 1226;
inline constexpr int kFeedValue = 1283;
inline constexpr int kFeedUnit = 1047;
inline constexpr int kLevelIcon = 1229;
// The run skips 1234 and 1235, and 1234 belongs to kSpindleCaptionLabel. A lamp must be looked up
// by its place in the array: the fourth is 1236, not the first id plus three.
inline constexpr int kLevelLamps[8] = {1231, 1232, 1233, 1236, 1237, 1238, 1239, 1240};
inline constexpr int kWorkOffsetLabel = 1442;
inline constexpr int kDistanceGroup = 1436;
inline constexpr int kXDistanceIcon = 1426;
inline constexpr int kYDistanceIcon = 1427;
inline constexpr int kZDistanceIcon = 1428;
inline constexpr int kXDistance = 1432;
inline constexpr int kYDistance = 1433;
inline constexpr int kZDistance = 1434;
inline constexpr int kXDistanceUnit = 1429;
inline constexpr int kYDistanceUnit = 1430;
inline constexpr int kZDistanceUnit = 1431;
inline constexpr int kADistanceLamp = 1438;
inline constexpr int kADistance = 1440;
inline constexpr int kADistanceUnit = 1439;
inline constexpr int kStatusIcon = 1833;
inline constexpr int kStatusText = 1002;
inline constexpr int kPauseButton = 32773;
inline constexpr int kStopSpindleButton = 1314;
inline constexpr int kMoveToViewButton = 1313;
inline constexpr int kStopCuttingButton = 32774;
inline constexpr int kClearErrorButton = 32780;
inline constexpr int kCutOverrideEdit = 1053;
inline constexpr int kMoveOverrideEdit = 1054;
inline constexpr int kSpindleOverrideEdit = 1157;
// The step from down to up differs by override: cut goes from 1328 to 1329, but move from 1330 to
// 1334 and spindle from 1331 to 1335.
inline constexpr int kCutDown = 1328;
inline constexpr int kMoveDown = 1330;
inline constexpr int kSpindleDown = 1331;
inline constexpr int kCutUp = 1329;
inline constexpr int kMoveUp = 1334;
inline constexpr int kSpindleUp = 1335;
// A control id, not to be confused with kSpindleCaption (41908), which is a string id.
inline constexpr int kSpindleCaptionLabel = 1234;
inline constexpr int kToolSensorLabel = 1362;
inline constexpr int kRotaryUnitLabel = 1361;
inline constexpr int kHandyPanelLabel = 1360;
inline constexpr int kToolSensorLamp = 1367;
inline constexpr int kRotaryUnitLamp = 1366;
inline constexpr int kHandyPanelLamp = 1365;
inline constexpr int kMagazineLamps[4] = {1406, 1407, 1408, 1409};
inline constexpr int kStockerNames[4] = {1875, 1876, 1877, 1878};
inline constexpr int kStockerTimes[4] = {1879, 1880, 1881, 1882};
inline constexpr int kOutputTimeIcon = 1419;
inline constexpr int kHoursValue = 1424;
inline constexpr int kHoursUnit = 1420;
inline constexpr int kMinutesValue = 1425;
inline constexpr int kMinutesUnit = 1421;

// Texts of the string tables.
inline constexpr unsigned kPanelFace = 401;      // "Arial"
inline constexpr unsigned kLabelFace = 412;      // "Arial"; a Japanese face in Japanese
inline constexpr unsigned kToolExtension = 431;  // "tol"
inline constexpr unsigned kHelpFile = 434;       // "Corvane.html", "Corvane_ja.html"
inline constexpr unsigned kMmText = 1100;
inline constexpr unsigned kInchText = 1101;
inline constexpr unsigned kPauseText = 1300;
inline constexpr unsigned kResumeText = 1301;
inline constexpr unsigned kNoToolName = 2600;        // "---"
inline constexpr unsigned kMissingToolName = 41625;  // "Tool file missing"
inline constexpr unsigned kErrorText = 3005;
inline constexpr unsigned kNotReadyText = 3010;
inline constexpr unsigned kMovingText = 3100;
inline constexpr unsigned kPausedText = 3101;
inline constexpr unsigned kStandbyText = 3102;
inline constexpr unsigned kOriginSearchText = 3104;
inline constexpr unsigned kSkippingText = 3105;
inline constexpr unsigned kSpindleCoverOpenText = 3150;
inline constexpr unsigned kMainCoverOpenText = 3151;
// Inch comes before millimetre here, the reverse of kMmText (1100) and kInchText (1101), so one
// offset for the unit system cannot serve both pairs.
inline constexpr unsigned kInchPerMinText = 3413;
inline constexpr unsigned kMmPerMinText = 3414;
inline constexpr unsigned kNotFoundText = 5010;    // "%s was not found."
inline constexpr unsigned kHelpFileName = 5012;    // "Help file"
// Its placeholder is Qt's %1, filled by QString::arg, while kNotFoundText has the printf kind, %s;
// the two cannot be filled the same way.
inline constexpr unsigned kNoBrowserText = 41626;  // "No browser could open the help:\n%1"
inline constexpr unsigned kStartSpindleText = 32788;
inline constexpr unsigned kStopSpindleText = 32789;

// The form's own texts.
inline constexpr unsigned kDistanceTitle = 41900;
inline constexpr unsigned kStatusCaption = 41901;
inline constexpr unsigned kMoveToViewText = 41902;
inline constexpr unsigned kStopCuttingText = 41903;
inline constexpr unsigned kClearErrorText = 41904;
inline constexpr unsigned kOverridesTitle = 41905;
inline constexpr unsigned kCutCaption = 41906;
inline constexpr unsigned kMoveCaption = 41907;
inline constexpr unsigned kSpindleCaption = 41908;
inline constexpr unsigned kPercentText = 41909;
inline constexpr unsigned kToolSensorText = 41910;
inline constexpr unsigned kRotaryUnitText = 41911;
inline constexpr unsigned kHandyPanelText = 41912;
inline constexpr unsigned kDegText = 41913;
inline constexpr unsigned kRpmText = 41914;
inline constexpr unsigned kHoursText = 41915;
inline constexpr unsigned kMinText = 41916;
inline constexpr unsigned kLevel0Text = 41917;
inline constexpr unsigned kLevel50Text = 41918;
inline constexpr unsigned kLevel100Text = 41919;

}  // namespace panel_ids
