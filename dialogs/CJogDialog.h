#pragma once

#include <array>
#include <functional>

#include "controls/CJogPad.h"
#include "dialogs/CMachineDialog.h"

class CJogButton;
class QComboBox;
class QLayout;
class QPushButton;
class QSpinBox;
struct JogDialogState;

// What Set Base Point and Tool Movement share: the jog pad and its step choice, the spindle
// controls, the panel's coordinate system, and the timer's jog protocol (speed follow-up, the
// end of a jog, the main cover, the rotary tidy-up). A running jog never outlives the press:
// releasing the mouse on the dialog, a message box of the dialog, the main cover opening and
// closing the dialog all stop it.
class CJogDialog : public CMachineDialog {
    Q_OBJECT

public:
    // Selects a row of the panel's coordinate-system list (the panel view's SelectCoordSystem).
    using PanelSystemSelector = std::function<void(int listIndex)>;

    static constexpr std::array<int, CJogPad::kButtons> kJogIds{
        1366, 1265, 1268, 1269, 1270, 1271, 1272, 1273, 1274, 1365, 1266, 1363, 1364};
    // The step radios in the order of the step modes 0 to 4.
    static constexpr std::array<int, 5> kStepIds{1340, 1344, 1345, 1343, 1339};
    static constexpr int kPanelSystemId = 1213;
    static constexpr int kSpindleButtonId = 1357;
    static constexpr int kSpeedBoxId = 1358;
    static constexpr int kSpinId = 1360;
    static constexpr int kSpindleSpeedLabelId = 1361;
    static constexpr int kReturnToOriginId = 1356;

    ~CJogDialog() override;

    CJogPad& Pad() { return m_pad; }
    void OnTimer(int timerId) override;

    void OnStepMode(int mode);
    void OnPanelSystemChange();
    void OnSpindleButton();
    void OnSpeedChange();

protected:
    CJogDialog(int templateId, const MachineRecords& records, PanelSystemSelector panel,
               JogDialogState* state, QWidget* parent);

    // The window: the jog pad over the step radios beside the dialog's own part, the spindle
    // row (its rpm label under the dialog's id) and the panel's system below, Close at the end.
    void LayOut(QLayout* ownPart, int rpmLabelId);
    static QPushButton* MakeButton(unsigned textId, int id);
    // Watches a box for the loss of its focus, which checks every box (see Validate).
    void ValidateOnFocusLoss(QWidget* box);
    // Takes and checks the boxes (the dialog's Exchange), once any jog has stopped; false after
    // the refusal was shown.
    bool Validate();
    // False while a focus loss must not check the boxes.
    virtual bool FocusLossValidates() const { return true; }

    // Opening: the pad attached, the panel's system, the step mode, the spindle controls.
    void InitJogPad();
    void InitPanelSystem();
    void InitStepMode();
    void InitSpindle();

    // The dialog's rule that enables or disables its controls together.
    virtual void EnableControls(bool on) = 0;
    // Timer work of the dialog before the shared steps.
    virtual void OwnTimerSteps() {}
    virtual void OnMainCoverChange(bool open) = 0;
    // The button that must not be pressed while the spindle changes (Quit, Stop).
    virtual QWidget* SpindleChangeBlocked() const = 0;

    void SetSpindleControlsEnabled(bool on);
    void SetSpindleButtonText(bool turning);
    bool MainCoverOpen() const;
    // The status record's spindle speed without the override.
    int ShownSpindleSpeed() const;

    // Ends every press of the pad: a running jog stops and the use lock is given back.
    void StopJogging();
    // A message box of the dialog, once any jog has stopped.
    int Ask(unsigned stringId, unsigned type);
    int AskText(const QString& text, unsigned type);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    JogDialogState* m_state;
    PanelSystemSelector m_panel;
    std::array<CJogButton*, CJogPad::kButtons> m_buttons{};
    CJogPad m_pad;
    QComboBox* m_panelSystem = nullptr;
    QPushButton* m_spindleButton = nullptr;
    QSpinBox* m_spin = nullptr;
    QPushButton* m_close = nullptr;

    int m_speedFollows = 0;
    int m_controlsEnabled = 0;
    int m_coverOpenSeen = 0;
    int m_jogMoved = 0;
    int m_movingSeen = 0;

private:
    QLayout* BuildJogPad();
    QLayout* BuildStepChoice();
    QLayout* BuildSpindle(int rpmLabelId);
    QLayout* BuildPanelSystem();
    QLayout* BuildCloseRow();
    void JogProtocol();
    bool AnyJogStarted() const;
    void FollowSpindleSpeed();

    bool m_validating = false;
};
