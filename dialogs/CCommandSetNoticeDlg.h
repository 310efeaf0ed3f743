#pragma once

#include "platform/ExchangeDialog.h"

class MachineParam;

// Tells which command set the machine now runs; the box stops it from being shown again.
class CCommandSetNoticeDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 448;
    static constexpr int kIconId = 1436;
    static constexpr int kTextId = 1437;
    static constexpr int kDontShowId = 1438;

    explicit CCommandSetNoticeDlg(MachineParam* settings, QWidget* parent = nullptr);

    void reject() override {}

protected:
    bool Exchange(bool save) override;

private:
    MachineParam* const m_settings;
};
