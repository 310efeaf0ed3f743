/*
 * Runs a press from mouse down to its end. PressHandling takes the mouse and starts the timer, and
 * m_captured marks the press as under way. A release emits clicked(), while leaving the ellipse or
 * CancelPress ends it silently; these paths all finish in EndCapture. Ticks reach OnTick only
 * while the button still has the mouse.
 */
#include "controls/CImageButton.h"

#include <QMouseEvent>

CImageButton::CImageButton(QWidget* parent) : CImageStatic(parent) {}

CImageButton::~CImageButton() {
    if (m_captured) {
        releaseMouse();
    }
}

// The normal picture shows at once, the pressed one waits for a hit. The rectangle is in the
// widget's own coordinates, as mouse positions are.
void CImageButton::SetImages(int normalId, int normalSecondId, int pressedId, int pressedSecondId,
                             QColor colour, int left, int top, int right, int bottom) {
    Holder().SetBitmap(normalId, normalSecondId, colour);
    m_pressed.LoadMasked(pressedId, pressedSecondId, colour);
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

// Not a pure test: a hit also changes the picture shown.
int CImageButton::HitTest(int x, int y) {
    if (!m_enabled || !InEllipse(x, y)) {
        return 0;
    }
    Holder().ApplyImage(m_pressed.Pixmap());
    return 1;
}

// An empty rectangle has no inside, so a button without an ellipse cannot be pressed.
bool CImageButton::InEllipse(int x, int y) const {
    // With the rectangle 0, 0, 100, 60 the radii are 50 and 30 around (50, 30). Point (80, 48)
    // gives 0.36 + 0.36 = 0.72, a hit; (90, 54) gives 1.28, a miss. The edge itself counts as
    // inside.
    const int rx = (m_right - m_left) / 2;
    const int ry = (m_bottom - m_top) / 2;
    if (rx <= 0 || ry <= 0) {
        return false;
    }
    const double cx = (m_left + m_right) / 2;
    const double cy = (m_top + m_bottom) / 2;
    const double dx = x - cx;
    const double dy = y - cy;
    return (dy * dy) / (static_cast<double>(ry) * ry) +
               (dx * dx) / (static_cast<double>(rx) * rx) <=
           1.0;
}

void CImageButton::Tick() {
    // The loss of the grab to another widget is found by asking on each tick, so the press ends at
    // the next one.
    if (m_captured && QWidget::mouseGrabber() != this) {
        CancelPress();
        return;
    }
    OnTick();
}

void CImageButton::PressHandling(QPoint point) {
    if (!HitTest(point.x(), point.y())) {
        return;
    }
    WatchWindow();
    grabMouse();
    m_captured = true;
    m_timer.start(kRepeatMs, this);
}

void CImageButton::ReleaseHandling() {
    if (!m_captured) {
        return;
    }
    if (m_enabled) {
        Holder().ApplyNormal();
    }
    // Slots run while IsCaptured() is still true. A modal window opened by one cancels the press
    // through eventFilter, and EndCapture below then has nothing left to release.
    emit clicked();
    EndCapture();
}

bool CImageButton::MoveHandling(QPoint point) {
    if (!m_captured) {
        // False also means that there was no press, so a caller that must tell the two apart reads
        // IsCaptured() first.
        m_pointerInside = 0;
        return false;
    }
    if (InEllipse(point.x(), point.y())) {
        m_pointerInside = 1;
        return true;
    }
    if (m_enabled) {
        Holder().ApplyNormal();
    }
    EndCapture();
    m_pointerInside = 0;
    return false;
}

void CImageButton::CancelPress() {
    if (!m_captured) {
        return;
    }
    if (m_enabled) {
        Holder().ApplyNormal();
    }
    EndCapture();
    m_pointerInside = 0;
}

void CImageButton::EndCapture() {
    m_captured = false;
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
    m_timer.stop();
    update();
}

void CImageButton::mousePressEvent(QMouseEvent* event) {
    // Qt's default double-click handler calls this one, which makes the second of two quick
    // presses an ordinary press.
    if (event->button() == Qt::LeftButton) {
        PressHandling(event->position().toPoint());
    }
}

void CImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        ReleaseHandling();
    }
}

void CImageButton::mouseMoveEvent(QMouseEvent* event) {
    MoveHandling(event->position().toPoint());
}

void CImageButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId()) {
        Tick();
        return;
    }
    CImageStatic::timerEvent(event);
}

void CImageButton::hideEvent(QHideEvent* event) {
    CancelPress();
    CImageStatic::hideEvent(event);
}

void CImageButton::showEvent(QShowEvent* event) {
    WatchWindow();
    CImageStatic::showEvent(event);
}

void CImageButton::changeEvent(QEvent* event) {
    if ((event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (event->type() == QEvent::EnabledChange && !isEnabled())) {
        CancelPress();
    }
    CImageStatic::changeEvent(event);
}

bool CImageButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow &&
        (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate)) {
        CancelPress();
    }
    return CImageStatic::eventFilter(watched, event);
}

// The window can change when the button is given another parent; the one it is in now is
// watched for modal windows.
void CImageButton::WatchWindow() {
    QWidget* current = window();
    // A button that is its own window leaves the watch unchanged.
    if (current == m_watchedWindow || current == this) {
        return;
    }
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = current;
    m_watchedWindow->installEventFilter(this);
}
