#pragma once

#include <array>

// Formats and layout rectangles shared by the panel, its controls and the machine dialogs. Format
// them with ctext::Format so that numbers keep a decimal point under every locale.
namespace formats {

inline constexpr const char* kStockerCaption = "No.%d  ";  // stocker number, before the tool name
inline constexpr const char* kToolHours = "%5.1fh";        // a tool's time in use, in hours
inline constexpr const char* kMillimetres = "%.3f";
inline constexpr const char* kInches = "%.4f";
inline constexpr const char* kDegrees = "%.3f";  // the rotary A position

struct LayoutRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The ellipse in this rectangle is the hit area of the override arrow buttons.
inline constexpr LayoutRect kArrowRect{0, 0, 20, 20};

// Ellipse-shaped hit areas of the thirteen jog buttons, in the jog pad's button order, in pixels
// of each button's client area. Button 5 has none.
inline constexpr std::array<LayoutRect, 13> kJogPadRects{{
    {13, 13, 43, 43},
    {5, 9, 53, 57},
    {15, 13, 45, 43},
    {9, 5, 57, 53},
    {0, 0, 0, 0},
    {1, 4, 49, 52},
    {13, 15, 43, 45},
    {5, 1, 53, 49},
    {15, 15, 45, 45},
    {6, 7, 54, 55},
    {5, 33, 54, 81},
    {8, 56, 56, 104},
    {26, 56, 74, 104},
}};

}  // namespace formats
