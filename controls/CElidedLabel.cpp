/*
 * Shortens a text to the label's present width whenever it is asked for, keeping no cut copy, so
 * resizing or a new text needs no bookkeeping. Painting and the tooltip both depend on that same
 * comparison of cut and full text.
 */
#include "controls/CElidedLabel.h"

#include <algorithm>

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Room for the start of a name, so a squeezed label still says what it holds.
constexpr int kLeastCharacters = 6;

}  // namespace

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {}

CElidedLabel::~CElidedLabel() = default;

QSize CElidedLabel::minimumSizeHint() const {
    const QMargins around = contentsMargins();
    const int least = fontMetrics().averageCharWidth() * kLeastCharacters + around.left() +
                      around.right() + 2 * margin();
    const QSize full = QLabel::minimumSizeHint();
    // The smaller width wins: with 7-pixel characters and no margins the limit is 42, so a text
    // needing 30 still asks for 30.
    return {std::min(full.width(), least), full.height()};
}

QString CElidedLabel::ShownText() const {
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideRight, room);
}

bool CElidedLabel::event(QEvent* event) {
    // A tooltip set on the label is left to QLabel. Otherwise the full text appears only while it
    // is cut; ignoring the event tells Qt that there is nothing to show.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (IsElided()) {
            QToolTip::showText(help->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

void CElidedLabel::paintEvent(QPaintEvent* event) {
    if (!IsElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // QLabel's painting is bypassed here, so the frame has to be drawn separately.
    drawFrame(&painter);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(contentsRect().adjusted(margin(), margin(), -margin(), -margin()),
                     static_cast<int>(alignment()) | Qt::TextSingleLine, ShownText());
}
