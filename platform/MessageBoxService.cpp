/*
 * Builds and shows message boxes from Windows-style type flags. The default service has
 * BuildMessageBox translate the flags into a QMessageBox, runs it and lets MessageBoxResult turn
 * the clicked button into a kId code. Callers reach the current service through MessageBoxes.
 * g_service does not own what it points to, so an installed service must live until it is
 * replaced.
 */
#include "platform/MessageBoxService.h"

#include <array>
#include <vector>

#include <QMessageBox>
#include <QPushButton>

#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "platform/WindowModality.h"
#include "platform/WindowPlacement.h"

namespace platform {
namespace {

// The order of the buttons is the order in which the default-button flags count them. An escape of
// NoButton leaves the choice of the escape button to Qt.
struct ButtonSet {
    std::vector<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton escape;
};

ButtonSet ButtonsOf(unsigned type) {
    using B = QMessageBox;
    switch (type & kMbTypeMask) {
        case kMbOkCancel:
            return {{B::Ok, B::Cancel}, B::Cancel};
        case kMbAbortRetryIgnore:
            return {{B::Abort, B::Retry, B::Ignore}, B::NoButton};
        case kMbYesNoCancel:
            return {{B::Yes, B::No, B::Cancel}, B::Cancel};
        case kMbYesNo:
            return {{B::Yes, B::No}, B::No};
        case kMbRetryCancel:
            return {{B::Retry, B::Cancel}, B::Cancel};
        // kMbOk comes here, and so does a button set that has no case above.
        default:
            return {{B::Ok}, B::Ok};
    }
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & kMbIconMask) {
        case kMbIconStop:
            return QMessageBox::Critical;
        case kMbIconQuestion:
            return QMessageBox::Question;
        case kMbIconExclamation:
            return QMessageBox::Warning;
        case kMbIconInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

int ResultOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return kIdOk;
        case QMessageBox::Cancel:
            return kIdCancel;
        case QMessageBox::Abort:
            return kIdAbort;
        case QMessageBox::Retry:
            return kIdRetry;
        case QMessageBox::Ignore:
            return kIdIgnore;
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        // Covers NoButton, which QMessageBox reports for a button that is not a standard one.
        default:
            return kIdCancel;
    }
}

constexpr int kLongestUnbroken = 30;
constexpr QChar kZeroWidthSpace(0x200B);

// The text with a place to break the line after every slash of a path and inside every other
// run of characters too long for a line, so that a long path or name wraps instead of being cut.
QString WithBreaks(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (const QChar c : text) {
        out.append(c);
        // run counts the characters since the last place where the line could break. A word of 70
        // letters gets a break after the 30th and the 60th.
        run = c.isSpace() ? 0 : run + 1;
        if (c == QLatin1Char('/') || run >= kLongestUnbroken) {
            out.append(kZeroWidthSpace);
            run = 0;
        }
    }
    return out;
}

// A box sizes itself to its text when it is shown, after Qt has centred it on its owner: it is
// then held inside the screen, also when its owner stands at the screen's edge.
class OnScreenMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        KeepOnScreen(*this);
    }
};

class WidgetMessageBoxes final : public MessageBoxService {
public:
    int Show(QWidget* owner, const QString& caption, const QString& text, unsigned type) override {
        const std::unique_ptr<QMessageBox> box = BuildMessageBox(owner, caption, text, type);
        const ModalToMainWindow modality(*box);
        // exec runs its own event loop and returns once the box is closed, so the result can be
        // read right after it.
        box->exec();
        return MessageBoxResult(*box);
    }
};

WidgetMessageBoxes g_widgetBoxes;
MessageBoxService* g_service = &g_widgetBoxes;

}  // namespace

MessageBoxService& MessageBoxes() {
    return *g_service;
}

MessageBoxService* SetMessageBoxes(MessageBoxService* service) {
    MessageBoxService* previous = g_service;
    // g_service is kept non-null, which lets MessageBoxes dereference it untested. Passing the
    // returned pointer back later restores the earlier service.
    g_service = service ? service : &g_widgetBoxes;
    return previous;
}

std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* owner, const QString& caption,
                                             const QString& text, unsigned type) {
    std::unique_ptr<QMessageBox> box = std::make_unique<OnScreenMessageBox>(owner);
    box->setWindowTitle(caption);
    QString shown = text;
    // Windows line ends become single line feeds, so that no carriage return is left in front of a
    // break.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setText(WithBreaks(shown));
    box->setIcon(IconOf(type));
    const ButtonSet set = ButtonsOf(type);
    QMessageBox::StandardButtons buttons;
    for (QMessageBox::StandardButton b : set.buttons) {
        buttons |= b;
    }
    box->setStandardButtons(buttons);
    // A second pass, because button(b) finds a button only after setStandardButtons has created
    // it. The text's id is the base plus the result code: Yes, with kIdYes 6, loads kButtonTextIds
    // + 6.
    for (QMessageBox::StandardButton b : set.buttons) {
        box->button(b)->setText(LoadString(kButtonTextIds + ResultOf(b)));
    }
    // The shift turns the flag into an index: kMbDefButton2, 0x100, gives 1. An index beyond the
    // set falls back to the first button, as when kMbDefButton3 gives 2 for the two buttons of
    // kMbYesNo.
    const size_t defaultIndex = (type & kMbDefMask) >> 8;
    box->setDefaultButton(set.buttons[defaultIndex < set.buttons.size() ? defaultIndex : 0]);
    if (set.escape != QMessageBox::NoButton) {
        box->setEscapeButton(set.escape);
    }
    return box;
}

int MessageBoxResult(const QMessageBox& box) {
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button the box counts as cancelled, even when its set has no Cancel button.
    return clicked ? ResultOf(box.standardButton(clicked)) : kIdCancel;
}

}  // namespace platform
