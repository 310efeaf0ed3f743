/*
 * Drives the small Qt controls with simulated mouse and keyboard input in a real shown window, and
 * checks the combo box filler on a bare combo box. The control tests each build their own Window,
 * so selection, focus and caret start fresh. Synthetic clicks go to a list's viewport at the
 * centre of a row, or straight to an edit field, and the outcome is read back through the ordinary
 * Qt getters.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "controls/CIconListBox.h"
#include "controls/CNoClickEdit.h"
#include "controls/CUiHelper.h"
#include "platform/BitmapStore.h"
#include "platform/StringTable.h"

namespace {

struct Window {
    Window() {
        // The layout hands each added control to widget as its parent, so widget deletes them all
        // and the raw pointers need no cleanup.
        layout = new QVBoxLayout(&widget);
        layout->addWidget(list = new CIconListBox);
        layout->addWidget(other = new QLineEdit);
        layout->addWidget(noClick = new CNoClickEdit);
        widget.show();
        // Focus only counts in an active window: without this wait, focusWidget() could not tell
        // the edits apart.
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
    QPoint RowCentre(int row) const { return list->visualItemRect(list->item(row)).center(); }

    QWidget widget;
    QVBoxLayout* layout;
    CIconListBox* list;
    QLineEdit* other;
    CNoClickEdit* noClick;
};

TEST(IconListBox, ItemsAreAsHighAsTheirPictureAndChangeInPlace) {
    Window w;
    EXPECT_EQ(w.list->AddItem("standard", Qt::black, 158), 0);
    EXPECT_EQ(w.list->AddItem("none", Qt::black, 0), 1);
    EXPECT_EQ(w.list->visualItemRect(w.list->item(0)).height(), platform::BitmapSize(158).height());
    EXPECT_EQ(w.list->visualItemRect(w.list->item(1)).height(), CIconListBox::kDefaultItemHeight);
    w.list->SetItem(1, "renamed", Qt::red, 159);
    EXPECT_EQ(w.list->GetItemText(1), "renamed");
    EXPECT_EQ(w.list->visualItemRect(w.list->item(1)).height(), platform::BitmapSize(159).height());
}

TEST(IconListBox, WhileNotSelectableClicksKeepTheSelection) {
    Window w;
    w.list->AddItem("first", Qt::black, 158);
    w.list->AddItem("second", Qt::black, 159);
    w.list->setCurrentRow(0);
    w.list->SetSelectable(0);
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.RowCentre(1));
    QTest::mouseDClick(w.list->viewport(), Qt::LeftButton, {}, w.RowCentre(1));
    EXPECT_EQ(w.list->currentRow(), 0);
    w.list->SetSelectable(1);
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.RowCentre(1));
    EXPECT_EQ(w.list->currentRow(), 1);
}

TEST(NoClickEdit, AClickNeitherFocusesNorMovesTheCaret) {
    Window w;
    w.noClick->setText("12345");
    w.noClick->setCursorPosition(5);
    w.other->setFocus();
    // Three pixels from the left edge is far from the caret at 5, so a handled click would visibly
    // move it.
    QTest::mouseClick(w.noClick, Qt::LeftButton, {}, QPoint(3, w.noClick->height() / 2));
    QTest::mouseDClick(w.noClick, Qt::LeftButton, {}, QPoint(3, w.noClick->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), w.other);
    EXPECT_EQ(w.noClick->cursorPosition(), 5);
    EXPECT_FALSE(w.noClick->hasSelectedText());
    // The keyboard still reaches it.
    QTest::keyClick(w.other, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.noClick);
}

TEST(UiHelper, FillsAComboBoxFromStringIdsAndSelects) {
    QComboBox combo;
    const unsigned ids[] = {2300, 2301, 2302};
    // The 2 is the index to select, while the three ids give the count.
    CUiHelper().FillCombo(&combo, ids, 2);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), platform::LoadString(2301));
    EXPECT_EQ(combo.currentIndex(), 2);
}

}  // namespace
