/*
 * Checks the life of an ExchangeDialog through a small dialog with one number. Opening it calls
 * Exchange(false) to fill the edit from the member, and accepting calls Exchange(true) to take the
 * text back, which may refuse. RunWith queues a step and then runs the dialog, so each step acts
 * on an open dialog and has to end it. The last test shows the dialog without running it modally,
 * to follow its place on the screen.
 */
#include <gtest/gtest.h>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ControlMap.h"
#include "platform/ExchangeDialog.h"
#include "platform/MessageBoxCodes.h"

namespace {

// A dialog with one number: shown from the member, taken back only when it is a number.
class NumberDialog final : public platform::ExchangeDialog {
public:
    NumberDialog() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::RegisterControl(new QLineEdit, 1053));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // Registered under the OK id so that a test can find the button and click it as a user
        // would.
        platform::RegisterControl(buttons->button(QDialogButtonBox::Ok), platform::kIdOk);
        connect(buttons, &QDialogButtonBox::accepted, this, &NumberDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &NumberDialog::reject);
        layout->addWidget(buttons);
    }

    int value = 100;
    // Counts the fills, so a test can tell that accepting did not fill the controls a second time.
    int fills = 0;

protected:
    bool Exchange(bool save) override {
        auto* edit = platform::FindControl<QLineEdit>(this, 1053);
        if (!save) {
            ++fills;
            edit->setText(QString::number(value));
            return true;
        }
        bool ok = false;
        const int typed = edit->text().toInt(&ok);
        // Refusing before the member is assigned leaves the old value in place: after "abc" the
        // value is still 100. The focus goes back to the field to be corrected.
        if (!ok) {
            edit->setFocus();
            return false;
        }
        value = typed;
        return true;
    }
};

// Runs the dialog modally while the step acts on it.
int RunWith(NumberDialog& dialog, std::function<void()> step) {
    // Queued before exec() because exec() blocks; the timer fires once the dialog's own event loop
    // runs.
    QTimer::singleShot(0, &dialog, std::move(step));
    return dialog.exec();
}

TEST(ExchangeDialog, OkTakesTheControlsBackAndAnswersIdOk) {
    NumberDialog dialog;
    const int result = RunWith(dialog, [&] {
        EXPECT_EQ(platform::FindControl<QLineEdit>(&dialog, 1053)->text(), "100");
        platform::FindControl<QLineEdit>(&dialog, 1053)->setText("150");
        QTest::mouseClick(platform::FindControl<QPushButton>(&dialog, platform::kIdOk),
                          Qt::LeftButton);
    });
    // exec() answers with the message box codes, so callers compare with kIdOk and not with
    // QDialog::Accepted.
    EXPECT_EQ(result, platform::kIdOk);
    EXPECT_EQ(dialog.value, 150);
    EXPECT_EQ(dialog.fills, 1);
}

TEST(ExchangeDialog, ARefusedValueKeepsTheDialogOpen) {
    NumberDialog dialog;
    bool stayedOpen = false;
    const int result = RunWith(dialog, [&] {
        platform::FindControl<QLineEdit>(&dialog, 1053)->setText("abc");
        dialog.accept();
        // Read straight after the refused accept(). The reject() that follows is needed, as exec()
        // would otherwise not return.
        stayedOpen = dialog.isVisible();
        dialog.reject();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, platform::kIdCancel);
    EXPECT_EQ(dialog.value, 100);
}

TEST(ExchangeDialog, EscapeAnswersIdCancelAndKeepsTheMember) {
    NumberDialog dialog;
    const int result = RunWith(dialog, [&] {
        platform::FindControl<QLineEdit>(&dialog, 1053)->setText("7");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(result, platform::kIdCancel);
    EXPECT_EQ(dialog.value, 100);
}

// A dialog that grows once it is on screen (a field filled later, a text that wraps) is moved
// back inside the available area rather than past its edge.
TEST(ExchangeDialog, ADialogThatGrowsWhenShownStaysInsideTheScreen) {
    NumberDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect area = dialog.screen()->availableGeometry();
    // QRect::right() is the last column inside, hence the + 1. With an area of columns 0 to 1919
    // and a frame 300 wide, the dialog goes to 1620 and ends on column 1919, so any growth would
    // cross the edge.
    dialog.move(area.right() - dialog.frameGeometry().width() + 1, area.top());
    ASSERT_TRUE(area.contains(dialog.frameGeometry()));

    platform::FindControl<QLineEdit>(&dialog, 1053)->setMinimumWidth(area.width() / 2);
    // Delivers the queued layout request now, so the dialog has grown before the checks without
    // waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    EXPECT_GT(dialog.width(), area.width() / 2);
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
}

}  // namespace
