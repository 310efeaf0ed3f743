#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class CCG770Sim;
class MachineParam;
class MachineStatus;

// The Simulation Panel: a modeless window, on screen while the simulated machine runs, that
// plays the machine's stockers, sensors, covers and errors straight into the status record.
// Enter and Escape do nothing; it has no buttons to close it. It is owned by no window: the
// modal dialogs run modal to the main window, so the panel stays usable while one is open. It is
// a tool window, which window managers keep above the program's other windows, and it raises
// itself over the main window whenever that comes on screen or is activated, for a manager that
// does not, or none.
class CSimPanelDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 473;
    static constexpr int kStockerGroupId = 1503;
    static constexpr int kStockerIds[4] = {1496, 1497, 1498, 1499};
    static constexpr int kToolSensorId = 1479;
    static constexpr int kSpindleCoverId = 1500;
    static constexpr int kAirPressureId = 1501;
    static constexpr int kNormalErrorId = 1482;
    static constexpr int kFatalErrorId = 1483;
    static constexpr int kClearErrorId = 1484;
    static constexpr int kErrorId = 3324;  // "Air Pressure Error"

    CSimPanelDlg();

    // The records and the machine it plays; then it takes its start values and shows itself.
    void Start(MachineParam* settings, MachineStatus* status, CCG770Sim* machine);
    // Hidden and holding nothing, before the machine or the records go.
    void Detach();

    void OnStockerClicked();
    void OnToolSensorClicked();
    void OnSpindleCoverClicked();
    void OnNormalError();
    void OnClearError();

    // Where a panel of the frame size goes: its own point while it fits the available area,
    // else beside the main window's frame where there is room, else inside the area as near
    // its own point as it fits.
    static QPoint PlacedPosition(const QSize& frame, const QRect& available,
                                 const QRect& mainFrame);

    MachineParam* Settings() const { return m_settings; }
    MachineStatus* Status() const { return m_status; }
    CCG770Sim* Machine() const { return m_machine; }

protected:
    // It lives as long as the document: while the main window is up, a close is refused.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceOnScreen();
    void WatchMainWindow();

    MachineParam* m_settings = nullptr;
    MachineStatus* m_status = nullptr;
    CCG770Sim* m_machine = nullptr;
    QPointer<QWidget> m_mainWindow;
    bool m_mainExposed = false;
};
