#pragma once

#include "platform/ExchangeDialog.h"

class MachineParam;
class MachineProfile;

// "Table Selection": which of the profile's two tables is fitted to the machine.
class CTableSelectDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 469;
    static constexpr int kTableListId = 1481;

    CTableSelectDlg(MachineProfile* profile, MachineParam* settings, QWidget* parent = nullptr);

    MachineProfile* m_profile;
    MachineParam* m_settings;

protected:
    bool Exchange(bool save) override;
};
