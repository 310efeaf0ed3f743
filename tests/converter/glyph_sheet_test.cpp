// The pictures of the character sets against the golden sheets in cases/glyph_sheets: the
// sets whose sheets show a rule (national letters and accents, the Latin and katakana halves,
// the proportional pairs, the tall symbols within the line pitch). With TOLVEX_SHEETS_OUT set to
// a folder, the sheet of every set (0 to 59 and 99) is written there to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <string>

#include "glyph_sheet.h"

namespace {

QString golden_path(int set) {
    return QString("%1/glyph_sheets/set%2.png").arg(TOLVEX_CASES_DIR).arg(set, 2, 10, QChar('0'));
}

class GlyphSheet : public testing::TestWithParam<int> {};

TEST_P(GlyphSheet, MatchesItsGoldenPicture) {
    const QImage sheet = glyph_sheet(GetParam());
    const QImage golden(golden_path(GetParam()));

    ASSERT_FALSE(golden.isNull()) << golden_path(GetParam()).toStdString();
    EXPECT_TRUE(sheet == golden.convertToFormat(sheet.format()))
        << "the sheet of set " << GetParam() << " differs from its golden picture";
}

INSTANTIATE_TEST_SUITE_P(Sets, GlyphSheet,
                         testing::Values(2, 5, 7, 8, 10, 13, 21, 22, 41, 42, 52, 99),
                         [](const auto& info) { return "set" + std::to_string(info.param); });

TEST(GlyphSheets, WrittenForLookingWhenAsked) {
    const char* out = std::getenv("TOLVEX_SHEETS_OUT");
    if (out == nullptr) {
        GTEST_SKIP() << "TOLVEX_SHEETS_OUT is not set";
    }
    QDir().mkpath(out);
    for (int set = 0; set <= 99; set = set == 59 ? 99 : set + 1) {
        const QString path = QString("%1/set%2.png").arg(out).arg(set, 2, 10, QChar('0'));
        EXPECT_TRUE(glyph_sheet(set).save(path)) << path.toStdString();
    }
}

}  // namespace
