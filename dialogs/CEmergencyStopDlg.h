#pragma once

#include "platform/ExchangeDialog.h"

// The machine made an emergency stop: what the operator must do to recover.
class CEmergencyStopDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 224;

    explicit CEmergencyStopDlg(QWidget* parent = nullptr);

    void reject() override {}
};
