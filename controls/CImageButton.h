#ifndef CONTROLS_CIMAGEBUTTON_H
#define CONTROLS_CIMAGEBUTTON_H

#include <QBasicTimer>
#include <QPointer>

#include "controls/CImageStatic.h"

// A picture button that is hit only inside the ellipse of a rectangle and repeats while held:
// a press inside the ellipse shows the pressed picture, holds the mouse and ticks every 70 ms
// until the button is released (clicked() is emitted) or the pointer leaves the ellipse (no
// click). Quick successive presses arrive as separate presses, never as a double click.
//
// A press also ends, without a click, whenever the button can no longer see the mouse: it is
// hidden or disabled, its window is deactivated or blocked by a modal window, another widget
// takes the mouse, or the button is destroyed.
class CImageButton : public CImageStatic {
    Q_OBJECT

public:
    static constexpr int kRepeatMs = 70;

    explicit CImageButton(QWidget* parent = nullptr);
    ~CImageButton() override;

    void SetImages(int normalId, int normalSecondId, int pressedId, int pressedSecondId,
                   QColor colour, int left, int top, int right, int bottom);

    // Shows the pressed picture when the button is enabled and the point lies in the ellipse.
    int HitTest(int x, int y);
    bool InEllipse(int x, int y) const;

    // One tick of the repeat timer while the button is held; the timer calls it.
    void Tick();

    bool IsCaptured() const { return m_captured; }
    bool IsTimerRunning() const { return m_timer.isActive(); }
    bool IsEnabledFlag() const { return m_enabled != 0; }
    bool IsPointerInside() const { return m_pointerInside != 0; }

signals:
    void clicked();

protected:
    // What a held button does on a tick; nothing for a plain image button.
    virtual void OnTick() {}
    // Ends the press without a click, when the mouse was taken from the button.
    virtual void CancelPress();

    // The press, release and move handling of a picture button, for the subclasses' handlers.
    void PressHandling(QPoint point);
    void ReleaseHandling();
    // False when the pointer left the ellipse and the press ended.
    bool MoveHandling(QPoint point);

    void SetEnabledFlag(int enabled) { m_enabled = enabled; }
    const CMaskedBitmap& PressedImage() const { return m_pressed; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndCapture();
    void WatchWindow();

    CMaskedBitmap m_pressed;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    int m_enabled = 1;
    int m_pointerInside = 0;
    bool m_captured = false;
    QBasicTimer m_timer;
    QPointer<QWidget> m_watchedWindow;
};

#endif
