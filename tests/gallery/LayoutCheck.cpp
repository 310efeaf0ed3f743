/*
 * Measures a window that is already on screen and returns one line of text for each layout fault.
 * CheckLayout looks up the required controls, then compares the window with its layout's size and
 * the screen, looks for scroll bars in use, and last walks the tree of visible children for cut
 * text and overlaps. The checks share nothing but the list they append to, so a fault found by one
 * does not stop the others. The window must be shown and its layout settled first, because sizes
 * and visibility are read as they stand.
 */
#include "tests/gallery/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QToolButton>

#include "platform/ControlMap.h"
#include "platform/WindowPlacement.h"

namespace {

std::string Describe(const QWidget& widget) {
    const QString name =
        widget.objectName().isEmpty() ? QStringLiteral("(unnamed)") : widget.objectName();
    return QStringLiteral("%1 %2").arg(widget.metaObject()->className(), name).toStdString();
}

// Whether the label's text fits inside it.
bool LabelFits(const QLabel& label) {
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText) {
        return true;
    }
    // The label's own margin lies inside its contents rectangle and is taken off on all four
    // sides.
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                     -label.margin(), -label.margin());
    if (label.wordWrap()) {
        // The height for a width already includes the margins, so it is compared with the whole
        // label and not with the room inside them.
        return label.heightForWidth(label.width()) <= label.height();
    }
    const QFontMetrics metrics = label.fontMetrics();
    // A label with a buddy shows its mnemonic "&" as an underline, not as a character.
    QString shown = label.text();
    // "&File" is measured as "File", and "&&" as a single "&".
    if (label.buddy()) {
        shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    }
    const QStringList lines = shown.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // One pixel of height is forgiven: three lines of 15 pixels need 45 and still pass in a room
    // of 44.
    return widest <= room.width() && metrics.height() * lines.size() <= room.height() + 1;
}

// The size hint takes in the style's padding and any icon as well as the text, so a button can
// fail although its bare text would fit.
bool ButtonFits(const QAbstractButton& button) {
    if (button.text().isEmpty()) {
        return true;
    }
    const QSize wanted = button.sizeHint();
    return wanted.width() <= button.width() && wanted.height() <= button.height();
}

bool GroupTitleFits(const QGroupBox& group) {
    if (group.title().isEmpty()) {
        return true;
    }
    // The style decides where the title goes, so it is asked for the label's rectangle with the
    // group's own state, font and size. The title must fit in that rectangle, and the rectangle
    // must not run past the group's right edge.
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &group);
    return group.fontMetrics().horizontalAdvance(group.title()) <= label.width() &&
           label.right() <= group.width();
}

// Whether a read-only edit shows its whole text: the operator cannot scroll it by typing.
bool ReadOnlyEditFits(const QLineEdit& edit) {
    if (!edit.isReadOnly() || edit.text().isEmpty()) {
        return true;
    }
    // The style takes the frame's width off the contents rectangle, so the option has to carry it,
    // and 0 for an edit without a frame. A contents rectangle 100 wide, with no text margins,
    // leaves 96 for the text.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    // The edit keeps a margin of 2 pixels on either side of its text.
    const int room = contents.width() - margins.left() - margins.right() - 4;
    return edit.fontMetrics().horizontalAdvance(edit.text()) <= room;
}

// Widgets whose children are their own parts, placed by the widget itself.
bool IsComposite(const QWidget& widget) {
    // CheckTree does not go down into these, but still compares the widget itself with its
    // siblings.
    return qobject_cast<const QAbstractScrollArea*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget);
}

// Goes down the tree depth first. Geometry is relative to the parent, so only children of the same
// parent can be compared directly.
void CheckTree(const QWidget& parent, std::vector<std::string>& faults) {
    std::vector<const QWidget*> visible;
    for (const QObject* object : parent.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        // A child that is a window of its own has its position on the screen, not in the parent.
        // Hidden children are left out because they may share a place with a visible one, as the
        // pages of a stack do.
        if (child && !child->isWindow() && child->isVisible()) {
            visible.push_back(child);
        }
    }
    for (size_t i = 0; i < visible.size(); ++i) {
        const QWidget& child = *visible[i];
        if (const auto* label = qobject_cast<const QLabel*>(&child); label && !LabelFits(*label)) {
            faults.push_back("text cut: " + Describe(child) + " \"" + label->text().toStdString() +
                             "\"");
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(&child);
            button && !ButtonFits(*button)) {
            faults.push_back("text cut: " + Describe(child) + " \"" + button->text().toStdString() +
                             "\"");
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(&child);
            edit && !ReadOnlyEditFits(*edit)) {
            faults.push_back("text cut: " + Describe(child) + " \"" + edit->text().toStdString() +
                             "\"");
        }
        if (const auto* group = qobject_cast<const QGroupBox*>(&child);
            group && !GroupTitleFits(*group)) {
            faults.push_back("title cut: " + Describe(child) + " \"" +
                             group->title().toStdString() + "\"");
        }
        // Starting after i compares each pair once: three children give 0-1, 0-2 and 1-2.
        // Neighbours that merely touch do not intersect: one at x 0 with width 10 ends at pixel 9,
        // and the next may begin at 10.
        for (size_t j = i + 1; j < visible.size(); ++j) {
            if (child.geometry().intersects(visible[j]->geometry())) {
                faults.push_back("overlap: " + Describe(child) + " and " + Describe(*visible[j]));
            }
        }
        if (!IsComposite(child)) {
            CheckTree(child, faults);
        }
    }
}

// A window smaller than what its layout asks for (as far as the screen holds it) squeezes its
// controls below their size.
void CheckWindowSize(const QWidget& window, std::vector<std::string>& faults) {
    if (!window.isWindow() || !window.layout()) {
        return;
    }
    const QSize shown = window.size();
    QSize hint = window.layout()->totalSizeHint();
    // Wrapping text is as high as the width it has (wider needs less height, never more width).
    if (window.layout()->hasHeightForWidth() && shown.width() >= hint.width()) {
        // The hint's height belongs to the hint's width. A hint of 400x300 in a window 600 wide
        // may need only 220 of height, and keeping 300 would report a cut that is not there.
        hint.setHeight(window.layout()->totalHeightForWidth(shown.width()));
    }
    // The window's size leaves out its frame, so the frame is taken off the available area before
    // the hint is capped. With a hint 900 high, an area of 768 and 30 of frame, 738 is wanted: a
    // window 738 high passes and one of 700 is reported.
    const QSize wanted = hint.boundedTo(platform::AvailableAreaAt(window.geometry().center())
                                            .size()
                                            .shrunkBy(platform::FrameMarginsOf(window)));
    const QRect area = platform::AvailableAreaAt(window.geometry().center());
    // Here the frame counts, since the title bar and borders must be on the screen too. This test
    // and the next are independent, and one window can fail both.
    if (!area.contains(window.frameGeometry())) {
        faults.push_back(QStringLiteral("window past the screen: %1x%2 at %3,%4 on %5x%6")
                             .arg(window.frameGeometry().width())
                             .arg(window.frameGeometry().height())
                             .arg(window.frameGeometry().x())
                             .arg(window.frameGeometry().y())
                             .arg(area.width())
                             .arg(area.height())
                             .toStdString());
    }
    if (shown.width() < wanted.width() || shown.height() < wanted.height()) {
        faults.push_back(QStringLiteral("window cut: %1x%2 where its layout asks for %3x%4")
                             .arg(shown.width())
                             .arg(shown.height())
                             .arg(wanted.width())
                             .arg(wanted.height())
                             .toStdString());
    }
}

// A window whose layout does not fit the screen has its content in a scroll area: the operator
// must scroll to reach part of it.
void CheckScrolling(const QWidget& window, std::vector<std::string>& faults) {
    // The search goes through all levels below the window, so nested scroll areas are found as
    // well.
    for (const QScrollArea* scroll : window.findChildren<QScrollArea*>()) {
        const bool across = scroll->horizontalScrollBar()->isVisible();
        const bool down = scroll->verticalScrollBar()->isVisible();
        if (across || down) {
            // A scroll area without a widget is reported with a content of -1x-1, the size of an
            // empty QSize.
            const QSize content = scroll->widget() ? scroll->widget()->sizeHint() : QSize();
            faults.push_back(QStringLiteral("content scrolls %1: %2x%3 in %4x%5")
                                 .arg(across && down ? QStringLiteral("both ways")
                                      : across       ? QStringLiteral("across")
                                                     : QStringLiteral("down"))
                                 .arg(content.width())
                                 .arg(content.height())
                                 .arg(scroll->viewport()->width())
                                 .arg(scroll->viewport()->height())
                                 .toStdString());
        }
    }
}

}  // namespace

// An empty result means no fault was found. Missing ids come first in the list, and the remaining
// checks run even when a control is absent.
std::vector<std::string> CheckLayout(const QWidget& window, const std::vector<int>& requiredIds) {
    std::vector<std::string> faults;
    for (int id : requiredIds) {
        if (!platform::FindControl(&window, id)) {
            faults.push_back("missing control " + std::to_string(id));
        }
    }
    CheckWindowSize(window, faults);
    CheckScrolling(window, faults);
    CheckTree(window, faults);
    return faults;
}
