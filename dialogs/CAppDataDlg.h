#pragma once

#include <array>

#include <QString>

#include "platform/ExchangeDialog.h"

class MachineParam;
class QKeyEvent;

// "APPLICATION DATA" of the service mode: the connected machine's folder, the user data folder
// and the process-log folder, each opened in the file manager or moved to the trash (after a
// question; never a folder holding the settings of the machine in use), and a copy of the
// settings record saved to a file of the operator's choice. EXIT, Escape and the close box
// end it with 2, Enter with 1.
class CAppDataDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 472;
    static constexpr int kRows = 3;
    // Per row: machine data, all data, process log.
    static constexpr int kFolderIds[kRows] = {1154, 1155, 1156};
    static constexpr int kOpenIds[kRows] = {1486, 1487, 1488};
    static constexpr int kDeleteIds[kRows] = {1482, 1483, 1484};
    static constexpr int kCopyId = 1485;

    // The folders of the rows, in row order.
    using Folders = std::array<QString, kRows>;

    // Over the application's folders, as they are when the dialog is made.
    explicit CAppDataDlg(MachineParam* settings, QWidget* parent = nullptr);
    CAppDataDlg(MachineParam* settings, Folders folders, QWidget* parent = nullptr);

    void OnOpen(int row);
    void OnDelete(int row);
    void OnCopy();

protected:
    void OnInitDialog() override;
    void OnPlacementFrameChanged() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString Folder(int row) const;
    void FitFolderFields();

    MachineParam* m_settings;
    Folders m_folders;
};
