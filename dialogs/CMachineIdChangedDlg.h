#pragma once

#include "platform/ExchangeDialog.h"

// A new machine ID has been written: the operator restarts the machine, then presses OK.
class CMachineIdChangedDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 227;

    explicit CMachineIdChangedDlg(QWidget* parent = nullptr);

    void reject() override {}
};
