#pragma once

#include "dialogs/CMachineDialog.h"

class CMpPage;
class QTabWidget;

// The operation setup sheet ("Setup"): its pages side by side on tabs, OK and Cancel below, no
// Apply. The first page is shown first. A page is checked when it is left and on OK; OK applies
// every page that has been shown. The sheet is centred on its remembered centre when it opens
// and records its centre however it ends.
class CMpSheet final : public CMachineDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 216;

    explicit CMpSheet(QWidget* parent = nullptr);
    ~CMpSheet() override;

    // The sheet owns the page; pages are shown in the order they are added.
    void AddPage(CMpPage* page);
    int PageCount() const;
    CMpPage* Page(int index) const;
    int ActiveIndex() const { return m_active; }
    // Shows the page, as clicking its tab does: the page in front is checked first.
    void SetActivePage(int index);

    void accept() override;
    void done(int result) override;

protected:
    void OnInitDialog() override;

private:
    void OnPageChanged(int index);

    QTabWidget* m_tabs;
    int m_active = -1;
    bool m_switching = false;
};
