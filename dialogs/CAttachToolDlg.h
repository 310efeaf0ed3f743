#pragma once

#include <string>

#include "controls/CUiHelper.h"
#include "dialogs/CMachineDialog.h"
#include "dialogs/ToolFileList.h"

class QDialogButtonBox;
class QGroupBox;
struct JogDialogState;

// The tool changer by hand: takes the tool of a stocker into the spindle, puts the spindle's
// tool back, releases it at once, opens and closes the magazine cover, and leads on to the
// Magazine Settings dialog. Every way out closes the magazine cover first.
class CAttachToolDlg final : public CMachineDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 148;
    static constexpr int kReplaceId = 1132;
    static constexpr int kStockerId = 1133;
    static constexpr int kToolNameId = 1407;
    static constexpr int kReturnId = 1136;
    static constexpr int kReleaseId = 1246;
    static constexpr int kReleasePictureId = 1239;
    static constexpr int kOpenCoverId = 1408;
    static constexpr int kCloseCoverId = 1409;
    static constexpr int kOpenPictureId = 1410;
    static constexpr int kClosePictureId = 1411;
    static constexpr int kMagazineSettingsId = 1134;
    // The table must stand this far back (machine Y, mm) before the cover may open.
    static constexpr double kCoverClearanceY = 180.0;

    // The user tools are read from the folder.
    CAttachToolDlg(MachineParam* settings, MachineProfile* profile, MachineStatus* status,
                   JogDialogState* jogState, CCGBase* machine,
                   std::string userToolFolder = AppUserToolFolder(), QWidget* parent = nullptr);
    ~CAttachToolDlg() override;

    // Close and the close box: only while no machine operation runs.
    void accept() override;
    void reject() override;

    // 1 when the dialog was left through "Magazine Settings...": the opener runs that command.
    int m_openMagazineSettings = 0;

protected:
    void OnInitDialog() override;

private:
    // Replace and Return with the stocker and its tool.
    QGroupBox* BuildSelectionGroup();
    QGroupBox* BuildReleaseGroup();
    // The cover buttons between the mounting steps, and Magazine Settings.
    QGroupBox* BuildMagazineGroup();
    QDialogButtonBox* BuildCloseRow();
    void ConnectControls();
    int CurrentTool() const;
    bool ReplaceBlocked(int currentTool) const;
    void EnableControls(int on);
    void ReplaceRule(int index);
    void ShowStockerTool(int index);
    void OnStockerChange();
    // Runs one machine operation with the controls disabled.
    template <class Operation>
    void RunOperation(Operation operation);
    void OnOpenCover();
    void CloseCover();
    void OnMagazineSettings();

    const std::string m_userToolFolder;
    JogDialogState* m_jogState;
    ToolFileList m_tools;
    CUiHelper m_helper;
    int m_controlsEnabled = 1;
};
