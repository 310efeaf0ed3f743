#include <clocale>

#include <gtest/gtest.h>

#include "app/PanelFormat.h"

namespace {

TEST(PanelFormat, TheRotaryPositionShowsOnePlaceForEachAngle) {
    const struct {
        double degrees;
        const char* shown;
    } cases[] = {
        {-0.0001, "0.000"},    {359.9996, "0.000"}, {-90.0, "270.000"}, {720.5, "0.500"},
        {359.9994, "359.999"}, {-360.0, "0.000"},   {45.25, "45.250"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panel_format::Rotary(c.degrees).toStdString(), c.shown) << c.degrees;
    }
}

TEST(PanelFormat, LengthsInMillimetresOrInchesWithAPointInEveryLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        double mm;
        int inch;
        const char* shown;
    } cases[] = {
        {25.4, 1, "1.0000"},
        {12.3449, 0, "12.345"},
        {-0.004, 0, "-0.004"},
        {-25.4, 1, "-1.0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panel_format::Length(c.mm, c.inch).toStdString(), c.shown) << c.mm;
    }
    std::setlocale(LC_ALL, "C");
}

// The feed is shown in the unit of its label: millimetres per minute cut to a whole number, as
// the machine reports them (the simulated machine's 0.5 at rest and on a jog is that number's
// rounding); in inches the cut figure rounded, with tenths where that would read 0.
TEST(PanelFormat, TheFeedIsInMillimetresOrInchesPerMinute) {
    const struct {
        double mmPerMinute;
        int inch;
        const char* shown;
    } cases[] = {
        {3000.0, 0, "3000"}, {3000.0, 1, "118"},      {200.9, 0, "200"},    {254.0, 1, "10"},
        {0.0, 1, "0"},       {0.0, 0, "0"},           {799.9999, 0, "799"}, {4.9999, 0, "4"},
        {959.99, 0, "959"},  {800.0 - 1e-9, 1, "31"}, {20.0, 1, "1"},       {12.0, 1, "0.5"},
        {10.0, 1, "0.4"},    {0.3, 0, "0"},           {25.3, 1, "1"},       {0.5, 0, "0"},
        {0.5, 1, "0"},       {1.0, 0, "1"},           {100.5, 0, "100"},    {10.5, 0, "10"},
        {100.5, 1, "4"},     {12.5, 1, "0.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panel_format::Feed(c.mmPerMinute, c.inch).toStdString(), c.shown)
            << c.mmPerMinute << " " << c.inch;
    }
}

TEST(PanelFormat, NativeMachineCoordinatesAreShownInHundredths) {
    EXPECT_EQ(panel_format::Length(panel_format::ToHundredths(12.3449), 0).toStdString(), "12.340");
    EXPECT_EQ(panel_format::Length(panel_format::ToHundredths(-0.004), 0).toStdString(), "0.000");
    EXPECT_EQ(panel_format::Length(panel_format::ToHundredths(-12.346), 0).toStdString(),
              "-12.350");
}

TEST(PanelFormat, TheRotaryDistanceIsInHundredthsOfADegreeAndUnsigned) {
    EXPECT_EQ(panel_format::RotaryDistance(-9050.0).toStdString(), "90.500");
}

}  // namespace
