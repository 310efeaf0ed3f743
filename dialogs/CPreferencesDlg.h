#pragma once

#include "dialogs/CMachineDialog.h"

class COnOffLamp;

// "Preferences": the display unit (millimetres or inches) and whether jogging always moves the
// tool. The jog choice is taken into the settings as it is clicked; the unit choice is read by
// the opener after the run. Any end but OK gives both back as they were when it opened.
class CPreferencesDlg final : public CMachineDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 141;
    static constexpr int kMillimetersId = 1091;
    static constexpr int kInchesId = 1092;
    static constexpr int kJogAsToolId = 1373;
    static constexpr int kPictureId = 1372;
    static constexpr int kToolBitmapId = 392;
    static constexpr int kWorkpieceBitmapId = 393;

    explicit CPreferencesDlg(const MachineRecords& records, QWidget* parent = nullptr);

    void done(int result) override;

    // 1 inches, 0 millimetres; set by the opener from the application's unit setting.
    int m_unitInch = 0;
    int m_jogAtStart = 0;

protected:
    bool Exchange(bool save) override;

private:
    void OnJogClicked();
    void OnUnitClicked();

    COnOffLamp* m_picture;
};
