#pragma once

#include <map>
#include <utility>

#include <QString>
#include <QTimer>

#include "controls/MachineRecords.h"
#include "platform/ExchangeDialog.h"

class CCGBase;
class MachineParam;
class MachineProfile;
class MachineStatus;
class SwallowEnterEscape;

// The common base of the dialogs that operate the machine or edit its settings: the records
// and the machine the opener hands in, a 100 ms timer whose tick closes the dialog (as
// cancelled) once the machine reports an error, placement at a remembered centre, Enter and
// Escape kept from the dialog, and the exchange of lengths shown in millimetres or inches.
class CMachineDialog : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;

    // The template id names the dialog (its remembered centre); the inch flag follows the
    // application's unit setting.
    CMachineDialog(int templateId, QWidget* parent = nullptr);
    // The same, with the records and the machine the dialog works on.
    CMachineDialog(int templateId, const MachineRecords& records, QWidget* parent = nullptr);
    ~CMachineDialog() override;

    int TemplateId() const { return m_templateId; }
    MachineRecords Records() const { return {m_profile, m_settings, m_status, m_machine}; }

    // OK and Cancel record the centre first; OK then exchanges and ends only when that works.
    void accept() override;
    void reject() override;

    // One tick of a timer: the error rule. Derived dialogs with timer work of their own call
    // it after that work.
    virtual void OnTimer(int timerId);

    // Lengths are held in millimetres; the text is in the display unit.
    // Loading sets the control's text; saving parses at most 7 characters of it (a read-only
    // control is skipped). A text still as the last load left it gives back exactly the
    // millimetres loaded, so the display's rounding never rewrites a stored length. False after
    // the refusal has been shown and the control focused.
    bool DdxLength(bool save, int controlId, double& millimetres);
    // The range check of a length just saved; bounds in millimetres, compared at the shown
    // precision with a tolerance of 0.00002.
    bool DdvLength(bool save, double millimetres, double lower, double upper);

    // A plain decimal number in the C form (sign, digits, point, exponent), blanks and tabs
    // around it; a zero result only when the text starts with '0'. No "nan", "inf", hex.
    static bool ParseDecimal(const QString& text, double& value);
    // The value printed at that many decimals and read back.
    static double RoundToDecimals(double value, int decimals);

    int m_inch = 0;
    int m_centreX = 0;
    int m_centreY = 0;

protected:
    MachineProfile* m_profile = nullptr;
    MachineParam* m_settings = nullptr;
    MachineStatus* m_status = nullptr;
    CCGBase* m_machine = nullptr;

    void OnInitDialog() override;
    void MoveToRememberedCentre();
    void RememberCentre();
    bool TimerActive() const { return m_timer.isActive(); }

private:
    int m_templateId;
    QTimer m_timer;
    SwallowEnterEscape* m_keyFilter;
    int m_lastLengthControl = 0;
    // Per length control: the text the last load set and the millimetres behind it.
    std::map<int, std::pair<QString, double>> m_shownLengths;
};
