/*
 * Checks the display-only controls: single lamps, the groups that switch them, the status picture
 * and the stocker labels. Groups receive pointers to lamps or labels that the test owns, so a
 * change made through the group is read back from the control itself. Pictures are compared with
 * bitmaps loaded by id. Each control also gets indices or states outside its range, which must
 * leave what is shown unchanged or be limited to the range.
 */
#include <array>

#include <gtest/gtest.h>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>

#include "controls/CColorLabel.h"
#include "controls/CLampBar.h"
#include "controls/CLampGroup.h"
#include "controls/COnOffLamp.h"
#include "controls/CStateLamp.h"
#include "controls/CStatusPicture.h"
#include "controls/CStockerLabels.h"
#include "platform/BitmapStore.h"

namespace {

const QColor kBackground(236, 233, 216);

QImage Image(int id) {
    return platform::LoadBitmap(id).toImage();
}

TEST(LampBar, LightsTheLampsBelowTheLevel) {
    // Declared before the bar, so the lamps outlive the pointers the bar keeps.
    std::array<COnOffLamp, CLampBar::kLamps> lamps;
    CLampBar bar;
    for (int i = 0; i < CLampBar::kLamps; ++i) {
        // The first six lamps light with picture 349 and the rest with 350; all share 351 for off.
        bar.AddLamp(i < 6 ? 349 : 350, 351, &lamps[static_cast<std::size_t>(i)], i);
    }
    struct Case {
        int level;
        int lit;
    };
    // Level 3 lights lamps 0, 1 and 2. Levels outside the range are limited: -1 lights none and 12
    // lights all eight.
    for (const Case c : {Case{3, 3}, Case{-1, 0}, Case{8, 8}, Case{0, 0}, Case{12, 8}}) {
        bar.SetLevel(c.level);
        for (int i = 0; i < CLampBar::kLamps; ++i) {
            const COnOffLamp& lamp = lamps[static_cast<std::size_t>(i)];
            EXPECT_EQ(lamp.IsOn(), i < c.lit ? 1 : 0) << "level " << c.level << " lamp " << i;
            EXPECT_EQ(lamp.pixmap().toImage(), Image(i < c.lit ? (i < 6 ? 349 : 350) : 351));
        }
    }
}

TEST(LampBar, IndexOutsideTheBarIsIgnored) {
    COnOffLamp lamp;
    CLampBar bar;
    // 8 is the first index past the end of the bar.
    bar.AddLamp(349, 351, &lamp, 8);
    bar.AddLamp(349, 351, &lamp, -1);
    // A refused lamp does not even get its off picture, and the later SetLevel() must not reach it
    // either.
    EXPECT_TRUE(lamp.pixmap().isNull());
    bar.SetLevel(5);
    EXPECT_TRUE(lamp.pixmap().isNull());
}

TEST(StateLamp, ShowsEachStateAndKeepsThePictureForOtherValues) {
    CStateLamp lamp;
    const std::array<int, 4> ids{274, 275, 276, 286};
    lamp.SetBitmaps(ids[0], 0, ids[1], 0, ids[2], 0, ids[3], 0, kBackground);
    EXPECT_EQ(lamp.pixmap().toImage(), Image(ids[0]));
    // Starting from state 0, each value differs from the one before, so every call has to change
    // the picture.
    for (int state : {2, 1, 3, 0}) {
        lamp.SetState(state);
        EXPECT_EQ(lamp.pixmap().toImage(), Image(ids[static_cast<std::size_t>(state)]));
    }
    // Puts a known picture up first, so that an ignored state can be told from one that falls back
    // to the first picture.
    lamp.SetState(1);
    for (int state : {4, -1, 1000}) {
        lamp.SetState(state);
        EXPECT_EQ(lamp.pixmap().toImage(), Image(ids[1])) << state;
    }
}

TEST(LampGroup, SwitchesStoredLampsAndIgnoresIndicesOutsideTheGroup) {
    std::array<CStateLamp, 2> lamps;
    for (CStateLamp& lamp : lamps) {
        lamp.SetBitmaps(274, 0, 275, 0, 276, 0, 286, 0, kBackground);
    }
    CLampGroup group;
    // The result is 1 when the index is valid and -1 when it is not. A taken place also gives 1,
    // yet the first lamp stays: lamps[1] still shows 274 at the end.
    EXPECT_EQ(group.AddLamp(1, &lamps[0]), 1);
    EXPECT_EQ(group.AddLamp(1, &lamps[1]), 1);  // the place is taken
    EXPECT_EQ(group.AddLamp(4, &lamps[1]), -1);
    EXPECT_EQ(group.AddLamp(-1, &lamps[1]), -1);
    group.SetLamp(1, 2);
    group.SetLamp(7, 1);
    group.SetLamp(-3, 1);
    EXPECT_EQ(lamps[0].pixmap().toImage(), Image(276));
    EXPECT_EQ(lamps[1].pixmap().toImage(), Image(274));
    group.SetAllOff();
    // Off is the fourth picture, 286, and not the picture of state 0.
    EXPECT_EQ(lamps[0].pixmap().toImage(), Image(286));
}

TEST(StatusPicture, ShowsTheToolTypesAndIgnoresOtherIndices) {
    CStatusPicture picture;
    picture.LoadBitmaps();
    const std::array<int, 6> ids{430, 431, 429, 433, 432, 427};
    for (int index = 0; index < 6; ++index) {
        picture.SetIndex(index);
        EXPECT_EQ(picture.pixmap().toImage(), Image(ids[static_cast<std::size_t>(index)]));
    }
    // The loop ended on index 5, so picture 427 has to stay.
    picture.SetIndex(6);
    picture.SetIndex(-1);
    EXPECT_EQ(picture.pixmap().toImage(), Image(427));
}

class StockerLabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < 4; ++i) {
            m_group.AddPair(static_cast<int>(i), &m_names[i], &m_times[i]);
        }
    }
    std::array<CColorLabel, 4> m_names;
    std::array<CColorLabel, 4> m_times;
    CStockerLabels m_group;
};

TEST_F(StockerLabelsTest, NamesCarryTheStockerNumber) {
    // The caption counts from 1, so index 2 reads No.3. It is there as soon as the pair is added,
    // before any name is set.
    EXPECT_EQ(m_names[2].text(), QStringLiteral("No.3  "));
    m_group.SetName(2, QStringLiteral("Ball R1.5"));
    EXPECT_EQ(m_names[2].text(), QStringLiteral("No.3  Ball R1.5"));
    m_group.SetName(4, QStringLiteral("x"));
    m_group.SetName(-1, QStringLiteral("x"));
    // The fixed part of the caption has no x, so finding one would mean that a name with a bad
    // index was stored somewhere.
    for (const CColorLabel& name : m_names) {
        EXPECT_FALSE(name.text().contains(QLatin1Char('x')));
    }
}

// A tool name of 251 bytes neither widens the window of its label nor is lost: the label shows
// its start with an ellipsis and its tooltip the whole caption.
TEST_F(StockerLabelsTest, ALongNameIsCutInItsLabelAndWholeInTheTooltip) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new CColorLabel;
    layout->addWidget(label);
    CStockerLabels group;
    CColorLabel time;
    group.AddPair(2, label, &time);
    window.resize(300, 40);
    window.show();
    // A name of ordinary length sets the size that the 251 letters must not change.
    group.SetName(2, QString(20, QLatin1Char('W')));
    const QSize before = window.minimumSizeHint();
    const QString name = QString(251, QLatin1Char('W'));
    group.SetName(2, name);
    // Qt recalculates a layout on a posted request. Delivering it now makes the next check see the
    // new size hint and not the old one.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(window.minimumSizeHint(), before);
    EXPECT_LE(window.width(), 300);
    EXPECT_TRUE(label->IsElided());
    EXPECT_TRUE(label->ShownText().startsWith(QStringLiteral("No.3  W")));
    EXPECT_TRUE(label->ShownText().endsWith(QChar(0x2026)));
    // Stands in for the pointer resting on the label, which would otherwise need real time.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("No.3  ") + name);

    // A short name afterwards has to remove the ellipsis again.
    group.SetName(2, QStringLiteral("Ball"));
    EXPECT_FALSE(label->IsElided());
    EXPECT_EQ(label->ShownText(), QStringLiteral("No.3  Ball"));
}

TEST_F(StockerLabelsTest, HoursWithoutLeadingBlanks) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Seconds become hours with one decimal: 45000 / 3600 is 12.5.
    for (const Case c : {Case{5400.0, "1.5h"}, Case{0.0, "0.0h"}, Case{360000.0, "100.0h"},
                         Case{45000.0, "12.5h"}}) {
        m_group.SetHours(1, c.seconds);
        EXPECT_EQ(m_times[1].text(), QString::fromLatin1(c.text)) << c.seconds;
    }
}

TEST_F(StockerLabelsTest, HighlightsOnePairOrNone) {
    struct Case {
        int index;
        int highlighted;  // -1: none
    };
    // The order matters: 3 has to clear the highlight of pair 0, and -1 that of pair 3. Index 4,
    // one past the end, also means none.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{-1, -1}, Case{4, -1}}) {
        m_group.Highlight(c.index);
        for (int i = 0; i < 4; ++i) {
            const bool on = i == c.highlighted;
            EXPECT_EQ(m_names[static_cast<std::size_t>(i)].IsHighlighted(), on) << c.index << i;
            EXPECT_EQ(m_times[static_cast<std::size_t>(i)].IsHighlighted(), on) << c.index << i;
        }
    }
}

}  // namespace
