#pragma once

#include "platform/ExchangeDialog.h"

// Which option units the simulated machine has. Each starts ticked; Escape keeps all three.
class CUnitSelectDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 475;
    static constexpr int kAtcId = 1479;
    static constexpr int kRotaryId = 1495;
    static constexpr int kHandyPanelId = 1496;

    explicit CUnitSelectDlg(QWidget* parent = nullptr);

    int m_atc = 1;
    int m_rotaryAxis = 1;
    int m_handyPanel = 1;

protected:
    bool Exchange(bool save) override;
};
