#ifndef CONTROLS_CREPEATARROW_H
#define CONTROLS_CREPEATARROW_H

#include "controls/CImageButton.h"

class QLineEdit;

// A picture arrow that steps the number in its buddy edit while held: one step at the first
// tick (or at the release of a click shorter than that), a pause of three ticks, then one step
// per tick until the press ends. Values stay within
// minimum..maximum; a value outside that range is left as it is.
class CRepeatArrow : public CImageButton {
    Q_OBJECT

public:
    enum Direction { kUp = 0, kDown = 1 };

    explicit CRepeatArrow(QWidget* parent = nullptr);
    ~CRepeatArrow() override;

    void Setup(int normalId, int pressedId, QColor colour, int left, int top, int right, int bottom,
               QLineEdit* buddy, int direction);

    int minimum = 0;
    int maximum = 100;
    int step = 0;

protected:
    void OnTick() override;
    void CancelPress() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void StepBuddy();

    int m_direction = kUp;
    QLineEdit* m_buddy = nullptr;
    int m_tickCount = 0;
};

#endif
