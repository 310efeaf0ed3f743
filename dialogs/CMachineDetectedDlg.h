#pragma once

#include "machine/MachineParam.h"
#include "platform/ExchangeDialog.h"

// One machine answered: its model name is shown and its machine ID (1 to 10) may be chosen.
// The dialog edits its own copy of the settings. Escape and the close box give up (2).
class CMachineDetectedDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 225;
    static constexpr int kModelNameId = 1100;
    static constexpr int kMachineIdListId = 1305;
    static constexpr int kMachineIds = 10;

    explicit CMachineDetectedDlg(QWidget* parent = nullptr);

    MachineParam m_settings;

protected:
    bool Exchange(bool save) override;
};
