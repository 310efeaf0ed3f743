#pragma once

#include "platform/ExchangeDialog.h"

// No machine answered: the operator searches again or gives up. The main window's hidden
// service-mode keys give up too, asking for the simulated machine. Escape does nothing.
class CNoMachineDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 218;
    static constexpr int kQuitId = 1308;
    static constexpr int kServiceModeCommand = 32789;

    explicit CNoMachineDlg(QWidget* parent = nullptr);

    void reject() override {}
    // The hidden command: simulation asked for, then as "Quit".
    void OnServiceMode();

    int m_simulation = 0;
};
