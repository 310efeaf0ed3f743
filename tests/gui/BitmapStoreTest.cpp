/*
 * Checks the pictures LoadBitmap returns against the sizes BitmapSize reports, first for the whole
 * :/bitmaps resource folder and then for chosen ids, with their transparency, scaling and the
 * answer for an unknown id.
 */
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QImage>

#include "platform/BitmapStore.h"

namespace {

TEST(BitmapStore, EveryPictureRendersAtItsOwnSize) {
    int count = 0;
    for (QDirIterator it(QStringLiteral(":/bitmaps")); it.hasNext();) {
        const QString name = it.next();
        // The file's base name is the picture's id, so a file named 262 with any extension is
        // loaded as id 262.
        const int id = QFileInfo(name).baseName().toInt();
        const QPixmap pixmap = platform::LoadBitmap(id);
        ASSERT_FALSE(pixmap.isNull()) << name.toStdString();
        EXPECT_EQ(pixmap.size(), platform::BitmapSize(id)) << name.toStdString();
        ++count;
    }
    // Without this an empty or unlinked resource folder would pass, since the loop would check
    // nothing.
    EXPECT_GT(count, 1);
}

TEST(BitmapStore, TheMaskColourAndTheEmptyBackgroundAreTransparent) {
    const QImage image = platform::LoadBitmap(9999).toImage();
    ASSERT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(qAlpha(image.pixel(2, 5)), 0);
    EXPECT_EQ(image.pixel(15, 5), qRgb(0, 0, 255));

    // At twice the size, pixel (5, 10) falls on source pixel (2, 5) and (30, 10) on (15, 5), the
    // same two spots as above.
    const QImage scaled = platform::LoadBitmap(9999, QSize(40, 20)).toImage();
    EXPECT_EQ(scaled.size(), QSize(40, 20));
    EXPECT_EQ(qAlpha(scaled.pixel(5, 10)), 0);
    EXPECT_EQ(scaled.pixel(30, 10), qRgb(0, 0, 255));
}

TEST(BitmapStore, AnUnknownIdHasNoPicture) {
    EXPECT_FALSE(platform::HasBitmap(1));
    EXPECT_TRUE(platform::LoadBitmap(1).isNull());
    EXPECT_TRUE(platform::BitmapSize(1).isEmpty());
}

// The toolbar's pictures are drawn for its 54 x 46 buttons.
TEST(BitmapStore, ToolbarPicturesAreDrawnForTheirButtons) {
    for (int id : {262, 260, 266, 258, 256, 272, 268, 270, 264, 271}) {
        EXPECT_EQ(platform::BitmapSize(id), QSize(54, 46)) << id;
    }
}

}  // namespace
