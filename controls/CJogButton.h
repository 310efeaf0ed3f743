#ifndef CONTROLS_CJOGBUTTON_H
#define CONTROLS_CJOGBUTTON_H

#include "controls/CImageButton.h"

class CCGBase;
class MachineParam;
class MachineProfile;
class MachineStatus;

// One button of the jog pad. While it is held it drives the machine on the 70 ms tick: a step
// mode sends one move of 1, 10 or 100 resolution units per press; a continuous mode starts one
// move to the end of the travel, holds the machine's use lock while it runs and stops the
// machine when the press ends. Its direction comes from its control id (jog::DirectionBits).
//
// A continuous jog never outlives the press: releasing the button, leaving its ellipse, losing
// the mouse or the window's focus, a modal window, hiding, disabling or deactivating the
// button and destroying it all stop the machine, and afterwards the button holds no use lock.
// The machine object must outlive the button.
class CJogButton : public CImageButton {
    Q_OBJECT

public:
    enum StepMode { kOneStep = 0, kTenSteps = 1, kHundredSteps = 2, kLowSpeed = 3, kHighSpeed = 4 };

    explicit CJogButton(QWidget* parent = nullptr);
    ~CJogButton() override;

    void Attach(MachineProfile* profile, MachineParam* settings, MachineStatus* status,
                CCGBase* machine, int* movedFlag);
    void SetStepMode(int mode) { m_stepMode = mode; }
    int StepMode() const { return m_stepMode; }
    // An inactive button ignores the mouse and its timer; a press under way ends.
    void SetActive(int active);
    bool IsActive() const { return m_active != 0; }
    void LoadDisabledImage(int bitmapId, QColor colour);
    // The normal or (when it has one) the disabled picture; a disabled button ignores presses.
    void Enable(int flag);

    int IsJogging() const { return m_continuousRunning; }
    // For the dialogs once they have stopped the machine themselves.
    void ClearJogging() { m_continuousRunning = 0; }
    bool IsPressed() const { return m_pressed != 0; }
    // Holds of the machine's use lock taken by this button and not given back yet.
    int LockHolds() const { return m_lockHolds; }

protected:
    void OnTick() override;
    void CancelPress() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool Attached() const;
    bool HasPress() const;
    void StartMove(int continuous, const double* target, double speed);
    // Ends the press: normal picture, no capture, no timer, the press state cleared.
    void ClearPress();
    // While the machine works and condition bit 6 is clear; ends when the machine is lost or
    // a query fails.
    void WaitWhileWorking();
    bool TakeLock();
    // Gives back the use lock down to the holds kept.
    void ReleaseLocks(int keep = 0);

    int m_stepMode = kLowSpeed;
    CMaskedBitmap m_disabled;
    MachineProfile* m_profile = nullptr;
    MachineParam* m_settings = nullptr;
    MachineStatus* m_status = nullptr;
    CCGBase* m_machine = nullptr;
    int m_active = 1;
    int m_pressed = 0;
    int* m_movedFlag = nullptr;
    int m_stepSent = 0;
    int m_lastDirections = 0;
    int m_tickCount = 0;
    int m_continuousRunning = 0;
    int m_lockHolds = 0;
};

#endif
