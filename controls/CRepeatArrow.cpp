/*
 * Steps a number that lives as text in another edit. Ticks are counted in OnTick, and the end of a
 * press sets the count back to 0 so that the next press starts afresh. StepBuddy reads the text,
 * works out the next value and writes it back.
 */
#include "controls/CRepeatArrow.h"

#include <algorithm>
#include <cstdlib>

#include <QLineEdit>
#include <QMouseEvent>

namespace {

constexpr int kRepeatFromTick = 5;

}  // namespace

CRepeatArrow::CRepeatArrow(QWidget* parent) : CImageButton(parent) {}

CRepeatArrow::~CRepeatArrow() = default;

void CRepeatArrow::Setup(int normalId, int pressedId, QColor colour, int left, int top, int right,
                         int bottom, QLineEdit* buddy, int direction) {
    SetImages(normalId, 0, pressedId, 0, colour, left, top, right, bottom);
    m_buddy = buddy;
    m_direction = direction;
}

void CRepeatArrow::OnTick() {
    // The count stops at 5, so a long hold cannot overflow it. Ticks 1, 5, 6 and 7 step; ticks 2,
    // 3 and 4 do not.
    m_tickCount = std::min(m_tickCount + 1, kRepeatFromTick);
    if (m_tickCount == 1 || m_tickCount >= kRepeatFromTick) {
        StepBuddy();
    }
}

// Sums are taken wide, so a maximum near the int limit cannot overflow.
void CRepeatArrow::StepBuddy() {
    if (!m_buddy) {
        return;
    }
    // Text that does not start with a number reads as 0.
    const int value = std::atoi(m_buddy->text().toLatin1().constData());
    if (value < minimum || value > maximum) {
        return;
    }
    long long next = value;
    if (m_direction == kUp && value < maximum) {
        // From 95 with step 10 and maximum 100 the result is 100.
        next = std::min<long long>(static_cast<long long>(value) + step, maximum);
    } else if (m_direction == kDown && value > minimum) {
        next = std::max<long long>(static_cast<long long>(value) - step, minimum);
    }
    m_buddy->setText(QString::number(next));
}

// A click that ends before the first tick steps once, as a longer one does.
void CRepeatArrow::mouseReleaseEvent(QMouseEvent* event) {
    // Worked out before the base handler runs, as that may change the capture state.
    const bool click = IsCaptured() && m_tickCount == 0 && event->button() == Qt::LeftButton;
    CImageButton::mouseReleaseEvent(event);
    if (click) {
        StepBuddy();
    }
    m_tickCount = 0;
}

void CRepeatArrow::CancelPress() {
    CImageButton::CancelPress();
    m_tickCount = 0;
}
