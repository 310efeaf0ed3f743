#pragma once

#include <QStringList>

#include "platform/ExchangeDialog.h"

// Several machines answered: the operator picks one. It ends only through OK.
class CMachineListDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 219;
    static constexpr int kListId = 1286;

    explicit CMachineListDlg(QWidget* parent = nullptr);

    void reject() override {}

    QStringList m_entries;
    int m_chosen = -1;

protected:
    void OnInitDialog() override;
    bool Exchange(bool save) override;
};
