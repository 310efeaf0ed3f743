#pragma once

#include <array>

#include <QString>

#include "platform/ExchangeDialog.h"

// The About box: the program icon, one line per deliverable and per machine version (the label
// with the version after it), and OK.
class CAboutDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    // Versions in the order program, device library, converter library, firmware, boot loader.
    explicit CAboutDlg(std::array<QString, 5> versions, QWidget* parent = nullptr);

    // The line controls, in the order of the versions.
    static constexpr std::array<int, 5> kLineIds{1276, 1278, 1279, 1277, 1280};

protected:
    void OnInitDialog() override;

private:
    std::array<QString, 5> m_versions;
};
