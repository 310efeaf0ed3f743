#pragma once

#include <QString>
#include <QStringList>

#include "dialogs/CMachineDialog.h"

class CImagePushButton;
class QLayout;
class QListWidget;
class QSaveFile;

namespace platform {
class PrinterList;
}

// The Cut dialog: the ordered list of files to cut (at most 50), a preview of the selected
// file, "Pause at Each File", the list saved to and opened from output-list files, the list
// exported into one native command file, and the doors to Test Cutting and Drill Workpiece.
// OK ("Output") hands the list to the machine object; the opener then starts the job.
class CCutDlg final : public CMachineDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 193;
    static constexpr int kMaxFiles = 50;

    static constexpr int kAddId = 1006;
    static constexpr int kDeleteId = 1008;
    static constexpr int kUpId = 1009;
    static constexpr int kDownId = 1010;
    static constexpr int kDeleteAllId = 1011;
    static constexpr int kExportId = 1012;
    static constexpr int kDestinationId = 1100;
    static constexpr int kPortId = 1101;
    static constexpr int kPreviewId = 1154;
    static constexpr int kPauseAtEachFileId = 1243;
    static constexpr int kTestId = 1244;
    static constexpr int kNameListId = 1245;
    static constexpr int kPathListId = 1246;
    static constexpr int kDrillWorkpieceId = 1247;
    static constexpr int kWorkpieceLengthId = 1248;
    static constexpr int kApplyId = 1463;
    static constexpr int kSaveId = 1464;
    static constexpr int kOpenId = 1465;
    static constexpr int kListFileLabelId = 1467;

    // dataFolder is the application's data folder: where Add starts, and where the last added
    // or dropped file lay afterwards. printers gives the port of the output destination.
    CCutDlg(const MachineRecords& records, QString& dataFolder, platform::PrinterList* printers,
            QWidget* parent = nullptr);
    ~CCutDlg() override;

    void OnAdd();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnDeleteAll();
    void OnExport();
    void OnTest();
    void OnDrillWorkpiece();
    void OnApply();
    void OnSave();
    void OnOpen();
    void OnNameSelectionChanged();
    void AddDroppedFiles(const QStringList& paths);

    // Output: the list to the machine object, then the base's OK.
    void accept() override;
    // Ignored while an export runs.
    void reject() override;
    void OnTimer(int timerId) override;

    // The folder part of a path: what precedes its last separator, unless that is its first
    // character (the name part is FileNamePart's).
    static QString FolderPart(const QString& path);

    int m_pauseAtEachFile = 0;
    QStringList m_pathArray;
    int m_drillRequested = 0;
    int m_testRequested = 0;
    int m_controlsEnabled = 1;
    int m_coverOpenSeen = 0;

protected:
    void OnInitDialog() override;
    bool Exchange(bool save) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Output destination and port.
    QLayout* BuildDestinationRow();
    // The list with its file, its picture buttons, Open, Save and Pause at Each File.
    QLayout* BuildListColumn();
    QLayout* BuildPreviewColumn();
    // Test, Drill Workpiece, Output, Apply and Cancel.
    QLayout* BuildButtonRow();
    void ConnectControls();
    int Count() const;
    QList<int> SelectedRows() const;
    void AppendEntry(const QString& path);
    void RemoveEntry(int row);
    void InsertEntry(int row, const QString& path);
    void SelectOnly(int row);
    void UpdateButtons();
    void ShowPreview();
    void EnableControls(bool on);
    void EnableDrillWorkpiece();
    void ListChangedHere();
    QStringList PathsOfList() const;
    void HandOver();
    void HandOverForJob();
    void ForgetUnsavedListFile();
    void ShowListFileName();
    bool ExportTargetIsSource(const QString& target) const;
    void ConvertInto(QSaveFile& file);
    bool NcMode() const;
    int PauseChecked() const;
    void ShowPort();

    QString& m_dataFolder;
    platform::PrinterList* m_printers;
    QListWidget* m_names;
    QListWidget* m_paths;
};
