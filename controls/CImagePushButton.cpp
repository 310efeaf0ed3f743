/*
 * Paints a push button by hand: a raised or sunken frame, the holder's current picture, then the
 * focus frame. Each picture the holder applies passes through Choose, which records its size for
 * layout and requests a repaint.
 */
#include "controls/CImagePushButton.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

// Room around the picture: the edge and the shift of a pressed picture.
constexpr int kPictureOffset = 2;
constexpr int kPressedOffset = 4;
constexpr int kFocusInset = 4;

}  // namespace

CImagePushButton::CImagePushButton(QWidget* parent)
    : QPushButton(parent), m_holder([this](const QPixmap& picture) { Choose(picture); }) {}

CImagePushButton::~CImagePushButton() = default;

// This shows the normal picture even on a disabled button, so Enable(0) belongs after it.
void CImagePushButton::SetBitmaps(int normalId, int normalSecondId, int disabledId,
                                  int disabledSecondId, QColor colour) {
    m_holder.SetBitmap(normalId, normalSecondId, colour);
    m_disabled.LoadMasked(disabledId, disabledSecondId, colour);
}

void CImagePushButton::Enable(int flag) {
    if (flag) {
        m_holder.ApplyNormal();
    } else if (m_disabled.IsLoaded()) {
        // Without a disabled picture the current one stays.
        m_holder.ApplyImage(m_disabled.Pixmap());
    }
    setEnabled(flag != 0);
}

void CImagePushButton::Choose(const QPixmap& picture) {
    // Logical size: a 108 x 92 pixmap with pixel ratio 2 counts as 54 x 46.
    m_pictureSize = picture.deviceIndependentSize().toSize();
    updateGeometry();
    update();
}

QSize CImagePushButton::sizeHint() const {
    // A 54 x 46 picture asks for 62 x 54, which leaves 4 pixels right and below even when pressed.
    return m_pictureSize + QSize(2 * kPressedOffset, 2 * kPressedOffset);
}

void CImagePushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = isDown();
    qDrawWinButton(&painter, rect(), palette(), pressed);
    const int offset = pressed ? kPressedOffset : kPictureOffset;
    painter.drawPixmap(QRect(QPoint(offset, offset), m_pictureSize), m_holder.Current());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
