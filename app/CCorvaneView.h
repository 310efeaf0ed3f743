#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QFont>
#include <QTimer>
#include <QWidget>

#include "app/ToolRecordArray.h"
#include "controls/CLampBar.h"
#include "controls/CLampGroup.h"
#include "controls/CStockerLabels.h"
#include "platform/ControlMap.h"

class CCGBase;
class CCorvaneDoc;
class COverrideEntry;
class MachineParam;
class MachineStatus;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace platform {
class CommandRouter;
}

// The operation panel: the program's one view. It shows the connected machine (coordinates,
// distance to go, feed and spindle speed, overrides, state and errors, output time, magazine
// and attached units) and carries the panel's buttons. Its two timers drive the program while
// a machine is connected: timer 1 (100 ms) polls and refreshes, timer 2 (10 ms) ends completed
// writes; a pending close of the document is carried out by either.
class CCorvaneView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPollTimer = 1;
    static constexpr int kWriteTimer = 2;
    static constexpr int kPollMs = 100;
    static constexpr int kWriteMs = 10;

    // One entry of the coordinate-system combo: its text and the coordinate system it selects.
    struct CoordEntry {
        unsigned stringId;
        int coordSys;
    };
    // The combo's entries for the native command set and for NC code.
    static const std::vector<CoordEntry>& CoordEntries(int commandSet);

    explicit CCorvaneView(CCorvaneDoc& document, QWidget* parent = nullptr);
    ~CCorvaneView() override;

    void OnInitialUpdate();
    void OnTimer(int timerId);
    void RefreshPanel();
    // The readouts, lamps, buttons and state text from the status record as it stands.
    void ShowRecord();
    void UpdateButtons();
    // After a reconnect: the combo, the units and the lamps of the new machine.
    void ReinitPanel();
    void FillCoordCombo();
    void SetUnitTexts();
    // Values below 0 leave their edit alone; the next refresh sends the others.
    void SetOverrideTexts(int spindle, int movement, int cutting);
    void SelectCoordSystem(int index);
    void RefreshStockerLabels();
    void LoadToolFiles();
    void UpdateMagazineLamps();
    void SetClosing(int flag) { m_closing = flag; }
    int IsClosing() const { return m_closing; }

    // The panel's commands: its buttons, and the Stop Cutting and Help menu items.
    void OnPauseResume();
    void OnStopCutting();
    void OnStopSpindle();
    void OnMoveToView();
    void OnClearError();
    void OnHelpContents();
    void OnCoordSysChange();
    // Joins the menu commands of the panel (Stop Cutting, Help) to the frame's router.
    void RegisterCommands(platform::CommandRouter& router);

private:
    void BuildForm();
    void CreateFonts();
    // The initial update's set-up of the controls, in its order.
    void SetUpMagazineLamps(const MachineParam& settings);
    void SetUpStockerLabels();
    void SetUpLampsAndIcons(const MachineParam& settings);
    void SetUpOverrideArrows(const MachineParam& settings);
    void SetUpLevelBar();
    void SetUpSpindleSpin(CCGBase* machine, const MachineParam& settings, MachineStatus& status);
    void ShowPositions(const MachineStatus& status, const MachineParam& settings);
    void ClearPositions();
    void FollowSpindle(const MachineStatus& status, const MachineParam& settings);
    void ApplyOverrides(const MachineStatus& status, MachineParam& settings);
    void ShowStateText(const MachineStatus& status);
    void WatchMagazine(const MachineStatus& status, const MachineParam& settings);
    void CheckHandyPanel(CCGBase& machine, MachineStatus& status);
    void CheckNoResponse(MachineStatus& status);
    void ShowEmergencyStop();
    void ShowUnitLamps();
    void SetToolSensorLamp(int sensorState);
    // The text of the button from the string, the button's enabled state kept.
    void SetButtonText(int controlId, unsigned stringId);
    void DisableMachineButtons();

    // Defined here: the view's source files all reach their controls through it.
    template <class Widget = QWidget>
    Widget* Control(int id) const {
        return platform::FindControl<Widget>(this, id);
    }

    CCorvaneDoc& m_doc;
    QFont m_largeFont;
    QFont m_middleFont;
    QFont m_smallFont;
    QFont m_labelFont;
    int m_lastSpindleSpeed = -1;
    int m_lastSpinPosition = 0;
    CToolRecordArray m_tools;
    std::vector<std::string> m_toolPaths;
    int m_lastPaused = 0;
    std::uint16_t m_lastSpindleOverride = 100;
    std::uint16_t m_lastCutOverride = 100;
    std::uint16_t m_lastMoveOverride = 100;
    // The override edits' entries, in the order of the override rows.
    std::array<COverrideEntry*, 3> m_overrideEntries{};
    int m_lastSensorState = 4;
    CLampGroup m_magazine;
    CStockerLabels m_stockerLabels;
    CLampBar m_levelBar;
    int m_lastMagazineNibble = -1;
    int m_watchMagazine = 1;
    int m_lastCurrentTool = 0;
    int m_closing = 0;
    int m_commandRunning = 0;
    int m_refreshFree = 0;
    int m_levelBarReady = 0;
    int m_errorDetailCounter = 0;
    int m_handyPanelCounter = 0;
    int m_handyPanelDialog = 0;
    int m_magazineQueryCounter = 0;
    double m_lastMachineX = 0.0;
    // The machine stopped answering: it is not polled again until a reconnect, so the loss is
    // recorded (and logged) once.
    int m_machineLost = 0;
    QTimer m_pollTimer;
    QTimer m_writeTimer;
};
