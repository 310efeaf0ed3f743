#ifndef CONTROLS_CJOGBUTTON_H
#define CONTROLS_CJOGBUTTON_H

#include "controls/CImageButton.h"
#include "controls/MachineRecords.h"

class MachineStatus;
namespace jog {
struct Targets;
}

// One button of the jog pad. While it is held it drives the machine on the 70 ms tick: a step
// mode sends one move of 1, 10 or 100 resolution units per press; a continuous mode starts one
// move to the end of the travel, holds the machine's use lock while it runs and stops the
// machine when the press ends. Its direction comes from its control id (jog::DirectionBits).
//
// A continuous jog never outlives the press: releasing the button, leaving its ellipse, losing
// the mouse or the window's focus, a modal window, hiding, disabling or deactivating the
// button and destroying it all stop the machine, and afterwards the button holds no use lock.
// The button keeps its own record of the jog it started, apart from the running flag that the
// dialogs clear from the status record, so it stops a jog whatever the status record says: one
// stop per started jog, none for a jog that never started. A click in a step mode sends its
// step even when it ends before the first tick. The machine object must outlive the button.
class CJogButton : public CImageButton {
    Q_OBJECT

public:
    enum StepMode { kOneStep = 0, kTenSteps = 1, kHundredSteps = 2, kLowSpeed = 3, kHighSpeed = 4 };

    explicit CJogButton(QWidget* parent = nullptr);
    ~CJogButton() override;

    void Attach(const MachineRecords& records, int* movedFlag);
    void SetStepMode(int mode) { m_stepMode = mode; }
    int StepMode() const { return m_stepMode; }
    // An inactive button ignores the mouse and its timer; a press under way ends.
    void SetActive(int active);
    bool IsActive() const { return m_active != 0; }
    void LoadDisabledImage(int bitmapId, QColor colour);
    // The normal or (when it has one) the disabled picture; a disabled button ignores presses.
    void Enable(int flag);

    int IsJogging() const { return m_continuousRunning; }
    // The running flag, which the next tick of a held button reads; the jog this button
    // started is still stopped when its press ends.
    void ClearJogging() { m_continuousRunning = 0; }
    // A continuous jog this button started and has not stopped yet.
    bool HasStartedJog() const { return m_jogStarted != 0; }
    // Stops the jog this button started, once; false when there was none.
    bool StopStartedJog();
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
    // Where a move from the position goes in this button's direction and step mode.
    jog::Targets TargetsFrom(const MachineStatus& current) const;
    // The step move of a step mode, to the targets' step.
    void SendStep(const jog::Targets& targets);
    void StartMove(int continuous, const double* target, double speed);
    // The step of a click that ended before the first tick sent it.
    void SendClickStep();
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
    MachineRecords m_records;
    int m_active = 1;
    int m_pressed = 0;
    int* m_movedFlag = nullptr;
    int m_stepSent = 0;
    int m_lastDirections = 0;
    int m_tickCount = 0;
    int m_continuousRunning = 0;
    int m_jogStarted = 0;
    int m_lockHolds = 0;
    // A tick's machine calls dispatch events: a release can arrive inside them.
    bool m_inTick = false;
    bool m_clickEndedInTick = false;
};

#endif
