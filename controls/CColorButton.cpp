/*
 * Paints the button by hand, in an order that matters: background, bevel, focus rectangle, then
 * text. The bevel is given no fill brush, so the background painted before it stays visible.
 */
#include "controls/CColorButton.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

constexpr int kPressedShift = 4;
constexpr int kPressedInset = 2;
constexpr int kFocusInset = 4;

}  // namespace

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {}

CColorButton::~CColorButton() = default;

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const bool pressed = isDown();
    qDrawWinButton(&painter, rect(), palette(), pressed);
    QRect textRect = rect();
    if (pressed) {
        // The uneven insets shift the centred text by 1 pixel: a 100 by 30 button leaves 94 by 24
        // at (4, 4), whose centre is (51, 16) instead of (50, 15).
        textRect.adjust(kPressedShift, kPressedShift, -kPressedInset, -kPressedInset);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.setPen(m_text);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}
