#ifndef CONTROLS_CSPEEDSPIN_H
#define CONTROLS_CSPEEDSPIN_H

#include <functional>
#include <optional>

#include <QSpinBox>

// A spindle-speed spin. A typed speed is an entry in progress until it is entered: Return, or a
// step of the arrows (which steps from the entered speed). The spin losing the focus puts the
// speed in force back, unless leaving enters (a window that takes Return from its controls).
// An entered or stepped speed becomes the one the hold gives for it, so the spin shows what the
// spindle will turn at; a speed the hold has nothing for is not taken.
class CSpeedSpin : public QSpinBox {
    Q_OBJECT

public:
    using Hold = std::function<std::optional<int>(int)>;

    explicit CSpeedSpin(QWidget* parent = nullptr);

    void SetHold(Hold hold) { m_hold = std::move(hold); }
    void SetLeavingEnters(bool enters) { m_leavingEnters = enters; }
    // The operator has typed since the speed was last shown.
    bool InProgress() const;
    void stepBy(int steps) override;

protected:
    // The speed of one step of the arrows.
    virtual int StepSize() { return singleStep(); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Complete();
    // The speed taken for a wanted one: the hold's, or the speed in force when it has none.
    int Held(int wanted) const;

    Hold m_hold;
    bool m_leavingEnters = false;
};

#endif
