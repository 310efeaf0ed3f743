/*
 * Pins the texts and rectangles the controls take from the format constants, and checks that
 * formatting and parsing numbers do not follow the C locale.
 */
#include "controls/FormatConstants.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/CLocaleText.h"

namespace {

// Widths count as well as digits: hours are padded to five places before the h, and 12.3456 rounds
// to 12.346.
TEST(FormatConstants, GiveTheShownTexts) {
    EXPECT_EQ(ctext::Format(formats::kStockerCaption, 3), "No.3  ");
    EXPECT_EQ(ctext::Format(formats::kToolHours, 12.5), " 12.5h");
    EXPECT_EQ(ctext::Format(formats::kToolHours, 0.0), "  0.0h");
    EXPECT_EQ(ctext::Format(formats::kInches, 25.4 / 25.4), "1.0000");
    EXPECT_EQ(ctext::Format(formats::kMillimetres, 12.3456), "12.346");
    EXPECT_EQ(ctext::Format(formats::kDegrees, -90.0), "-90.000");
}

TEST(FormatConstants, JogPadHitRectangles) {
    ASSERT_EQ(formats::kJogPadRects.size(), 13u);
    // Pad numbers start at 1, so five is index 4. The OR is 0 only when all four edges are.
    const auto& five = formats::kJogPadRects[4];
    EXPECT_EQ(five.left | five.top | five.right | five.bottom, 0);
    const auto& eleven = formats::kJogPadRects[10];
    EXPECT_EQ((std::array{eleven.left, eleven.top, eleven.right, eleven.bottom}),
              (std::array{5, 33, 54, 81}));
    const auto& arrow = formats::kArrowRect;
    EXPECT_EQ((std::array{arrow.left, arrow.top, arrow.right, arrow.bottom}),
              (std::array{0, 0, 20, 20}));
}

TEST(CLocaleText, NumbersKeepADecimalPointUnderADecimalCommaLocale) {
    // Copied, because a later setlocale call may overwrite the returned text.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed";
    const std::string hours = ctext::Format(formats::kToolHours, 12.5);
    const double parsed = ctext::ToDouble("2.75");
    double triple[3] = {0, 0, 0};
    const int fields =
        ctext::Scan("1.5,2.5,3.5", "%lf,%lf,%lf", &triple[0], &triple[1], &triple[2]);
    // Restored before the checks, so a failure leaves no German locale behind.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(hours, " 12.5h");
    EXPECT_EQ(parsed, 2.75);
    EXPECT_EQ(fields, 3);
    EXPECT_EQ(triple[2], 3.5);
}

}  // namespace
