/*
 * Checks the message boxes built from Windows-style type flags, from the flags through the
 * QMessageBox to the code the caller compares. BuildMessageBox turns the flags into buttons, icon
 * and default and prepares the text; after exec(), MessageBoxResult turns the button that ended
 * the box into a kId code. The tests that run a box queue a click or key press first, since exec()
 * blocks until the box is closed.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"

namespace {

using platform::BuildMessageBox;

// One flag combination and what the built box must show for it.
struct BoxCase {
    unsigned type;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
};

TEST(MessageBoxService, EachTypeGivesItsButtonsIconAndDefault) {
    using B = QMessageBox;
    using namespace platform;
    // Without a default flag the first button is the default. kMbDefButton2 counts in the order of
    // the type's name: Cancel for OK/Cancel, but Retry for Abort/Retry/Ignore.
    const BoxCase cases[] = {
        {kMbOk, B::Ok, B::NoIcon, B::Ok},
        {kMbOkCancel | kMbIconExclamation, B::Ok | B::Cancel, B::Warning, B::Ok},
        {kMbOkCancel | kMbDefButton2, B::Ok | B::Cancel, B::NoIcon, B::Cancel},
        {kMbYesNo | kMbIconQuestion, B::Yes | B::No, B::Question, B::Yes},
        {kMbYesNoCancel | kMbIconStop | kMbDefButton3, B::Yes | B::No | B::Cancel, B::Critical,
         B::Cancel},
        {kMbRetryCancel | kMbIconInformation, B::Retry | B::Cancel, B::Information, B::Retry},
        {kMbAbortRetryIgnore | kMbDefButton2, B::Abort | B::Retry | B::Ignore, B::NoIcon, B::Retry},
    };
    for (const BoxCase& c : cases) {
        const auto box = BuildMessageBox(nullptr, "Corvane", "text", c.type);
        EXPECT_EQ(box->standardButtons(), c.buttons) << std::hex << c.type;
        EXPECT_EQ(box->icon(), c.icon) << std::hex << c.type;
        // Compares the button's standard value, as defaultButton() itself gives a pointer.
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton) << std::hex << c.type;
    }
}

TEST(MessageBoxService, WindowsLineEndsBecomeLineBreaks) {
    const auto box = BuildMessageBox(nullptr, "Corvane", "first\r\nsecond", platform::kMbOk);
    EXPECT_EQ(box->text(), "first\nsecond");
    EXPECT_EQ(box->windowTitle(), "Corvane");
}

// A long path wraps in its box instead of running past the box's edge: the box stays inside
// the screen and its label holds the whole text, the end of the file name included.
TEST(MessageBoxService, ALongPathWrapsAndIsShownWhole) {
    // The 200 letters in a row offer no place to break a line, so ordinary word wrap alone could
    // not fit this name.
    const QString path = QStringLiteral(
                             "/home/operator/.local/share/Trelmar Corporation/CV_KT316/"
                             "Id/1/Tool/") +
                         QString(200, QLatin1Char('X')) + QStringLiteral(".tol");
    const QString text = QStringLiteral("The tool file could not be written:\n") + path;
    const auto box = BuildMessageBox(nullptr, "Corvane", text, platform::kMbOk);
    box->show();
    QString shown = box->text();
    // The box may hold zero-width spaces (U+200B) as break points. They are taken out of a copy
    // before comparing, so the test is about the visible text.
    EXPECT_EQ(shown.remove(QChar(0x200B)), text);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box->width(), area.width());
    // This is the object name Qt itself gives the text label; the assertion below stops the test
    // if a Qt version names it differently.
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->wordWrap());
    // The height the wrapped text needs at the label's width must fit the height the label got, or
    // the last lines would be cut off.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    EXPECT_LE(label->geometry().right(), box->width());
}

// The button clicked in a running box is the result the caller compares.
TEST(MessageBoxService, TheClickedButtonIsTheResult) {
    using B = QMessageBox;
    using namespace platform;
    const struct {
        unsigned type;
        B::StandardButton click;
        int result;
    } cases[] = {{kMbOk, B::Ok, kIdOk},
                 {kMbOkCancel, B::Cancel, kIdCancel},
                 {kMbYesNo, B::No, kIdNo},
                 {kMbYesNoCancel, B::Yes, kIdYes},
                 {kMbRetryCancel, B::Retry, kIdRetry},
                 {kMbAbortRetryIgnore, B::Ignore, kIdIgnore},
                 {kMbAbortRetryIgnore, B::Abort, kIdAbort}};
    for (const auto& c : cases) {
        const auto box = BuildMessageBox(nullptr, "Corvane", "text", c.type);
        // Queued before exec() so that it runs inside the box's event loop. Capturing by reference
        // is sound because exec() returns within the same pass of the loop, while the box and the
        // case still exist.
        QTimer::singleShot(0, box.get(),
                           [&] { QTest::mouseClick(box->button(c.click), Qt::LeftButton); });
        box->exec();
        // Read from the box after it has closed, so the box must be kept until then.
        EXPECT_EQ(MessageBoxResult(*box), c.result) << std::hex << c.type;
    }
}

// Cancel wins where the box has one, even beside No; Yes/No answers No, and a box with only OK
// answers OK.
TEST(MessageBoxService, EscapeAnswersCancelOrNo) {
    using namespace platform;
    const struct {
        unsigned type;
        int result;
    } cases[] = {
        {kMbOk, kIdOk}, {kMbOkCancel, kIdCancel}, {kMbYesNo, kIdNo}, {kMbYesNoCancel, kIdCancel}};
    for (const auto& c : cases) {
        const auto box = BuildMessageBox(nullptr, "Corvane", "text", c.type);
        QTimer::singleShot(0, box.get(), [&] { QTest::keyClick(box.get(), Qt::Key_Escape); });
        box->exec();
        EXPECT_EQ(MessageBoxResult(*box), c.result) << std::hex << c.type;
    }
}

}  // namespace
