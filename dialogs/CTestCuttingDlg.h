#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QString>
#include <QStringList>

#include "dialogs/CMachineDialog.h"
#include "machine/CDataFileReader.h"

class CIconListBox;
class QFontMetrics;
class QGroupBox;
class QLayout;

// Test Cutting: the NC programs of the output list sent one block (one line) at a time, by
// single steps, by a run that stops at the program's pauses, or by a dry run at high speed,
// with an 11-line window of the current file whose next block is highlighted. The overrides
// and the coordinate system can change meanwhile; they go to the panel. Always ends with
// IDCANCEL.
class CTestCuttingDlg final : public CMachineDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 199;
    static constexpr int kCutSpeedEditId = 1053;
    static constexpr int kMoveSpeedEditId = 1054;
    static constexpr int kPreviewId = 1154;
    static constexpr int kSpindleEditId = 1157;
    static constexpr int kCoordSystemId = 1213;
    static constexpr int kCancelTestId = 1246;
    static constexpr int kQuitCuttingId = 1247;
    static constexpr int kFileListId = 1248;
    static constexpr int kStepId = 1251;
    static constexpr int kPauseId = 1252;
    static constexpr int kRunId = 1253;
    static constexpr int kDryRunId = 1254;
    static constexpr int kCutDownId = 1328;
    static constexpr int kCutUpId = 1329;
    static constexpr int kMoveDownId = 1330;
    static constexpr int kSpindleDownId = 1331;
    static constexpr int kMoveUpId = 1334;
    static constexpr int kSpindleUpId = 1335;

    static constexpr int kRingLines = 11;
    static constexpr int kPauseCommand = 10;  // ConvertLine's result for the program's pause

    static constexpr int kPendingBitmap = 214;
    static constexpr int kRunningBitmap = 213;
    static constexpr int kDoneBitmap = 212;

    // What the dialog drives on the panel view: an override shown there (-1 = leave it), and
    // the coordinate system by its list index.
    struct PanelLink {
        std::function<void(int spindle, int movement, int cutting)> setOverrideTexts;
        std::function<void(int index)> selectCoordSystem;
    };

    explicit CTestCuttingDlg(const MachineRecords& records, PanelLink panel = {},
                             QWidget* parent = nullptr);
    ~CTestCuttingDlg() override;

    void StepBlock();
    void RunBlocks();
    void DryRun();
    void OnPause();
    void OnQuitCutting();
    void OnCancelTest();
    void OnFileSelected();
    void OnCoordSystemChanged();
    void OnOverrideEdited(int editId);
    void OnTimer(int timerId) override;
    // The close box: as Cancel Test, and only while that is available (between files).
    void reject() override;

    QStringList m_files;
    std::array<std::string, kRingLines> m_ring;
    int m_displayStart = 0;
    int m_nextBlock = 0;
    int m_linesRead = 0;
    int m_ringPosition = 0;
    int m_passState = 0;
    int m_running = 0;
    int m_dryRun = 0;
    int m_lastResult = 0;
    std::uint16_t m_shownSpindle = 0;
    std::uint16_t m_shownCut = 0;
    std::uint16_t m_shownMove = 0;
    int m_stopRequested = 0;
    int m_openFile = -1;
    int m_currentFile = 0;

    // Lines 1.. of the text the preview shows.
    QString PreviewText() const;
    // The highlighted part of the preview, empty when none.
    QString Highlighted() const;

protected:
    void OnInitDialog() override;

private:
    enum class Load { Loaded, Ignored, Refused };

    // The file list under its label.
    QLayout* BuildFileColumn();
    // The preview over the step buttons, the coordinate system and the overrides.
    QLayout* BuildBlockColumn();
    QLayout* BuildStepButtons();
    QGroupBox* BuildOverrideGroup(const QFontMetrics& metrics);
    void ConnectControls();

    Load LoadFile(int index);
    int ReadNextLine();
    void RenderPreview();
    void CloseFile();
    void MarkFile(int index, int bitmapId);
    void MarkAllPending();
    void FinishFileIfDone();
    void LoadNextFile();
    bool AskOutputAgain();
    void BeginFile();
    void ReadAhead(bool render);
    void WaitWhilePaused();
    bool MachineLost() const;
    void EnableSteps(bool on);
    void SetChecked(int id, bool on);
    void AbandonTest(bool cancelOutput);
    // After a block: once the machine or a stop has ended the job, the test ends there (true).
    bool EndedAfterBlock();

    const PanelLink m_panel;
    CIconListBox* m_fileList;
    CDataFileReader m_reader;
    std::int64_t m_bytesConsumed = 0;
    bool m_abandoned = false;
};
