/*
 * Sends synthetic mouse events to the bitmap-based controls and compares what they show with
 * bitmaps loaded by id from the store. The image button and the repeat arrow work on a press, a
 * series of ticks and a release. The tests call Tick() themselves, so the test and not the clock
 * decides how many ticks a press lasts. The push button and the colour label are checked by
 * setting a state and reading back the picture or the colours.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "controls/CColorLabel.h"
#include "controls/CImageButton.h"
#include "controls/CImagePushButton.h"
#include "controls/CRepeatArrow.h"
#include "controls/FormatConstants.h"
#include "platform/BitmapStore.h"

namespace {

const QColor kBackground(236, 233, 216);

// A jog picture (58 x 58) with the hit ellipse of the first jog button.
class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        const formats::LayoutRect& r = formats::kJogPadRects[0];
        // The third id, 382, is the picture the tests expect while the button is pressed; 369 is
        // the one shown at rest.
        m_button.SetImages(369, 0, 382, 0, kBackground, r.left, r.top, r.right, r.bottom);
        m_button.show();
        m_centre = QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // QPixmap has no equality operator, so pictures are compared as images.
    QImage Shown() const { return m_button.pixmap().toImage(); }

    CImageButton m_button;
    QPoint m_centre;
};

TEST_F(ImageButtonTest, CornerOutsideTheEllipseDoesNothingCentrePresses) {
    QSignalSpy clicks(&m_button, &CImageButton::clicked);
    const QImage normal = Shown();
    // (14, 14) lies on the 58 x 58 picture but outside the ellipse, so the hit test and not the
    // widget's border has to refuse this press.
    QTest::mousePress(&m_button, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_FALSE(m_button.IsCaptured());
    EXPECT_FALSE(m_button.IsTimerRunning());
    EXPECT_EQ(Shown(), normal);
    QTest::mouseRelease(&m_button, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_EQ(clicks.count(), 0);

    QTest::mousePress(&m_button, Qt::LeftButton, {}, m_centre);
    EXPECT_TRUE(m_button.IsCaptured());
    EXPECT_TRUE(m_button.IsTimerRunning());
    EXPECT_EQ(Shown(), platform::LoadBitmap(382).toImage());
    QTest::mouseRelease(&m_button, Qt::LeftButton, {}, m_centre);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(Shown(), normal);
    EXPECT_FALSE(m_button.IsTimerRunning());
}

TEST_F(ImageButtonTest, DraggedOffTheEllipseSendsNoCommandAndBackOnDoesNotResume) {
    QSignalSpy clicks(&m_button, &CImageButton::clicked);
    QTest::mousePress(&m_button, Qt::LeftButton, {}, m_centre);
    // Three pixels from the centre is still inside the ellipse, so movement alone must not end the
    // press.
    QTest::mouseMove(&m_button, m_centre + QPoint(3, 0));
    EXPECT_TRUE(m_button.IsPointerInside());
    QTest::mouseMove(&m_button, QPoint(2, 2));
    EXPECT_FALSE(m_button.IsCaptured());
    EXPECT_FALSE(m_button.IsTimerRunning());
    // Leaving the ellipse has already finished the press. Coming back with the button still down
    // must not restart the timer, and the release below must not count as a click.
    QTest::mouseMove(&m_button, m_centre);
    EXPECT_FALSE(m_button.IsTimerRunning());
    QTest::mouseRelease(&m_button, Qt::LeftButton, {}, m_centre);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ImageButtonTest, TwoQuickClicksAreTwoCommands) {
    QSignalSpy clicks(&m_button, &CImageButton::clicked);
    QTest::mouseClick(&m_button, Qt::LeftButton, {}, m_centre);
    // Qt reports the second press of a quick pair as a double-click event instead of a press. The
    // button has to treat it as a press, or the second command would be lost.
    QTest::mouseDClick(&m_button, Qt::LeftButton, {}, m_centre);
    QTest::mouseRelease(&m_button, Qt::LeftButton, {}, m_centre);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ImageButtonTest, TakingTheMouseAwayEndsThePressAtTheNextTick) {
    QSignalSpy clicks(&m_button, &CImageButton::clicked);
    QTest::mousePress(&m_button, Qt::LeftButton, {}, m_centre);
    QWidget other;
    other.show();
    other.grabMouse();
    // The grab moved to the other widget without a release reaching the button, so the loss is
    // found when Tick() looks for it.
    m_button.Tick();
    other.releaseMouse();
    EXPECT_FALSE(m_button.IsCaptured());
    EXPECT_FALSE(m_button.IsTimerRunning());
    QTest::mouseRelease(&m_button, Qt::LeftButton, {}, m_centre);
    EXPECT_EQ(clicks.count(), 0);
}

// An empty rectangle (the jog pad's centre) cannot be hit anywhere.
TEST(ImageButton, EmptyEllipseIsNeverHit) {
    CImageButton button;
    button.SetImages(366, 0, 366, 0, kBackground, 0, 0, 0, 0);
    // (0, 0) is the delicate point, being both the centre and the whole extent of the empty
    // rectangle; (29, 29) is the middle of a 58 pixel picture.
    for (const QPoint p : {QPoint(0, 0), QPoint(29, 29), QPoint(1, 1)}) {
        EXPECT_FALSE(button.InEllipse(p.x(), p.y())) << p.x() << "," << p.y();
    }
}

TEST(ImagePushButton, DisabledShowsTheDisabledPictureOrKeepsTheNormalOne) {
    struct Case {
        int disabledId;
        int shownWhenDisabled;
    };
    // A disabled id of 0 means that no such picture was given, so the button goes on showing 430
    // while it is disabled.
    for (const Case c : {Case{431, 431}, Case{0, 430}}) {
        CImagePushButton button;
        button.SetBitmaps(430, 0, c.disabledId, 0, kBackground);
        button.Enable(0);
        EXPECT_FALSE(button.isEnabled());
        EXPECT_EQ(button.Picture().toImage(), platform::LoadBitmap(c.shownWhenDisabled).toImage())
            << c.disabledId;
        button.Enable(1);
        EXPECT_EQ(button.Picture().toImage(), platform::LoadBitmap(430).toImage());
    }
}

// Labels painted once in each combination: not enabled wins over highlighted.
TEST(ColorLabel, PaintsTheColoursOfItsState) {
    struct Case {
        int enabled;
        int highlighted;
        QPalette::ColorGroup textGroup;
        QPalette::ColorRole text;
        QPalette::ColorRole fill;
    };
    const Case cases[] = {
        {1, 0, QPalette::Active, QPalette::ButtonText, QPalette::Button},
        {1, 1, QPalette::Active, QPalette::HighlightedText, QPalette::Highlight},
        {0, 0, QPalette::Disabled, QPalette::WindowText, QPalette::Button},
        {0, 1, QPalette::Disabled, QPalette::WindowText, QPalette::Button},
    };
    for (const Case& c : cases) {
        CColorLabel label;
        label.setText(QStringLiteral("No.1  Tool"));
        label.SetLabelEnabled(c.enabled);
        label.SetHighlighted(c.highlighted);
        label.resize(label.sizeHint());
        const QImage image = label.grab().toImage();
        // The fill is looked up in the Active group even for a label that is not enabled; only the
        // text colour changes its group.
        EXPECT_EQ(label.FillColour(), label.palette().color(QPalette::Active, c.fill));
        EXPECT_EQ(label.TextColour(), label.palette().color(c.textGroup, c.text));
        // A corner pixel away from the text shows that the fill was really painted, not just
        // returned by FillColour().
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), label.FillColour())
            << c.enabled << c.highlighted;
    }
}

// Arrows on a buddy with range 10..200, step 10.
class RepeatArrowTest : public ::testing::Test {
protected:
    // Sets the same field and arrow up again, so that one test can run many cases. The limits and
    // the step are plain members, set here after Setup().
    void Make(int direction, const char* text) {
        m_edit.setText(QString::fromLatin1(text));
        const formats::LayoutRect& r = formats::kArrowRect;
        m_arrow.Setup(55, 344, kBackground, r.left, r.top, r.right, r.bottom, &m_edit, direction);
        m_arrow.minimum = 10;
        m_arrow.maximum = 200;
        m_arrow.step = 10;
        m_arrow.show();
    }
    // A press held for the ticks, then released.
    QString Hold(int ticks) {
        // The returned text includes what the release itself does: with 0 ticks it still goes from
        // 100 to 110.
        QTest::mousePress(&m_arrow, Qt::LeftButton, {}, QPoint(10, 10));
        for (int i = 0; i < ticks; ++i) {
            m_arrow.Tick();
        }
        QTest::mouseRelease(&m_arrow, Qt::LeftButton, {}, QPoint(10, 10));
        return m_edit.text();
    }

    QLineEdit m_edit;
    CRepeatArrow m_arrow;
};

TEST_F(RepeatArrowTest, StepsOnTheFirstTickThenFromTheFifth) {
    struct Case {
        int direction;
        const char* start;
        int ticks;
        const char* expected;
    };
    // Counting up from 100, tick 1 gives 110, ticks 2 to 4 change nothing, and ticks 5, 6 and 7
    // give 120, 130 and 140. A step past a limit stops on it: 195 goes to 200, 15 goes down to 10.
    // A start value of 5, already below the minimum, is left alone in both directions.
    const Case cases[] = {
        {CRepeatArrow::kUp, "100", 0, "110"},  // a click released before the first tick
        {CRepeatArrow::kUp, "100", 1, "110"},  {CRepeatArrow::kUp, "100", 4, "110"},
        {CRepeatArrow::kUp, "100", 5, "120"},  {CRepeatArrow::kUp, "100", 7, "140"},
        {CRepeatArrow::kDown, "100", 6, "70"}, {CRepeatArrow::kUp, "195", 3, "200"},
        {CRepeatArrow::kUp, "200", 9, "200"},  {CRepeatArrow::kUp, "5", 9, "5"},
        {CRepeatArrow::kDown, "5", 9, "5"},    {CRepeatArrow::kDown, "15", 9, "10"},
    };
    for (const Case& c : cases) {
        Make(c.direction, c.start);
        EXPECT_EQ(Hold(c.ticks), QString::fromLatin1(c.expected))
            << c.direction << " " << c.start << " " << c.ticks;
    }
}

TEST_F(RepeatArrowTest, ACancelledPressStartsTheNextOneAfresh) {
    Make(CRepeatArrow::kUp, "100");
    QTest::mousePress(&m_arrow, Qt::LeftButton, {}, QPoint(10, 10));
    for (int i = 0; i < 3; ++i) {
        m_arrow.Tick();
    }
    // Tick 1 has already brought the value to 110. If the count of 3 survived hiding, the tick in
    // Hold(1) would be the fourth, which does not step, and the text would not reach 120.
    m_arrow.hide();
    EXPECT_FALSE(m_arrow.IsTimerRunning());
    m_arrow.show();
    EXPECT_EQ(Hold(1), QStringLiteral("120"));
}

}  // namespace
