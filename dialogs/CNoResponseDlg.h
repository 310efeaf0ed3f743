#pragma once

#include "platform/ExchangeDialog.h"

// The machine stopped answering: reconnect ("Re-seek", 1) or close the program ("Quit", 2).
class CNoResponseDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 220;
    static constexpr int kTextId = 1299;
    static constexpr int kQuitId = 1308;

    explicit CNoResponseDlg(QWidget* parent = nullptr);

    void reject() override {}
};
