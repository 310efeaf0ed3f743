#pragma once

#include <functional>

#include <QTimer>

#include "controls/MachineRecords.h"
#include "platform/ExchangeDialog.h"

// "Detection of Center of Rotation": a three-step wizard that finds the rotary axis's centre
// of rotation with the Z-origin and the Y-origin sensors. Ends with 1 when the wizard is done,
// with 2 after Quit, a failed step or a machine error.
class CRotCenterDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 459;
    static constexpr int kTextId = 1468;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;

    explicit CRotCenterDlg(const MachineRecords& records, QWidget* parent = nullptr);

    // Continue is the dialog's button 1, Quit its button 2.
    void OnContinue();
    void OnQuit();
    void OnTimer(int timerId);

    void accept() override { OnContinue(); }
    // Escape and the close box act as Quit does, so nothing while Quit is greyed.
    void reject() override;

    int m_step = 0;
    int m_stopped = 0;

protected:
    void OnInitDialog() override;

private:
    MachineParam* const m_settings;
    MachineStatus* const m_status;
    CCGBase* const m_machine;
    bool HasAtc() const;
    // The step's detections; the text it leaves and whether the wizard is then done.
    int RunStep(QString& text, bool& done);
    // A tool change with Quit held back: the pin must not be left half-changed.
    void WithQuitDisabled(const std::function<void()>& change);

    QTimer m_timer;
    // Set when a machine error has ended the dialog: a step still running must not end it as
    // done. The stopped flag stays for Quit and failed steps, so the pin still goes back.
    bool m_endedByError = false;
};
