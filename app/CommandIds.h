#pragma once

// Command ids of the menus, the toolbar, the panel's buttons and the keys.
namespace cmd {

inline constexpr int kOutput = 32772;
inline constexpr int kStopCutting = 32774;
inline constexpr int kMachineSetup = 32775;
inline constexpr int kPreferences = 32776;
inline constexpr int kSetBasePoint = 32778;
inline constexpr int kOperationSetup = 32779;
inline constexpr int kChangeTool = 32781;
inline constexpr int kAddRemoveTool = 32785;
inline constexpr int kHelpContents = 32786;
inline constexpr int kServiceMode = 32789;  // Ctrl+Shift+Alt+S, on no menu
inline constexpr int kMagazineSettings = 32823;
inline constexpr int kToolLengthOffset = 32824;
inline constexpr int kToolDiameterOffset = 32825;
inline constexpr int kDrillWorkpiece = 32826;
inline constexpr int kMoveTool = 32828;
inline constexpr int kAdjustAtcHeight = 32829;
inline constexpr int kDetectCenterOfRotation = 32830;

// The framework's own commands.
inline constexpr int kFileNew = 0xE100;
inline constexpr int kFileOpen = 0xE101;
inline constexpr int kAppAbout = 0xE140;
inline constexpr int kAppExit = 0xE141;

}  // namespace cmd
