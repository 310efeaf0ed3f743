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

bool ink_at(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// Every ink pixel of `a` has one of `b` within a pixel of it: a stroke that a rounding of the
// optimised library moves by a thousandth of a millimetre still matches, a changed glyph not.
bool ink_covered(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!ink_at(a, x, y)) {
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = b.valid(x + dx, y + dy) && ink_at(b, x + dx, y + dy);
                }
            }
            if (!near) {
                return false;
            }
        }
    }
    return true;
}

class GlyphSheet : public testing::TestWithParam<int> {};

TEST_P(GlyphSheet, MatchesItsGoldenPicture) {
    const QImage sheet = glyph_sheet(GetParam());
    const QImage golden(golden_path(GetParam()));

    ASSERT_FALSE(golden.isNull()) << golden_path(GetParam()).toStdString();
    ASSERT_EQ(sheet.size(), golden.size());
    EXPECT_TRUE(ink_covered(sheet, golden) && ink_covered(golden, sheet))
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
