#pragma once

#include "platform/ExchangeDialog.h"

class CCGBase;

// Asks the operator to confirm that the paused job is to be stopped. The opener pauses the
// machine first and, on Quit Cutting (OK), does the stopping itself.
class CStopCuttingDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 192;
    static constexpr int kPictureId = 1239;
    static constexpr int kPictureBitmap = 394;

    // The machine is held for the opener's sake; the dialog itself does not use it.
    explicit CStopCuttingDlg(CCGBase* machine, QWidget* parent = nullptr);

    // Quit Cutting: both buttons are disabled first, so a double click gives one OK only.
    void accept() override;

    CCGBase* m_machine;

protected:
    void OnInitDialog() override;
};
