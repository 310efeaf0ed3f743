#pragma once

#include <array>

#include "dialogs/CJogDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Set Base Point: the operator jogs the tool and sets the origin of a coordinate system at the
// current position, at the rotary axis's centre of rotation, the Z origin by the tool sensor,
// or at typed machine coordinates; starts and stops the spindle; switches the panel's system.
class CSetBasePointDlg final : public CJogDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 166;
    static constexpr int kHereAxesId = 1040;
    static constexpr int kCentreAxesId = 1347;
    static constexpr int kBaseSystemId = 1215;
    static constexpr int kZBySensorLabelId = 1342;
    static constexpr int kAtCentreLabelId = 1346;
    static constexpr int kAtMachineLabelId = 1362;
    static constexpr int kCentreSetLabelId = 1267;
    static constexpr int kRpmLabelId = 1368;
    static constexpr int kOffsetNoteId = 1367;
    static constexpr int kApplyHereId = 1348;
    static constexpr int kApplyCentreId = 1349;
    static constexpr int kApplyValuesId = 1092;
    static constexpr int kStartDetectionId = 1350;
    static constexpr int kQuitId = 1351;
    static constexpr std::array<int, 3> kCheckIds{1353, 1354, 1355};
    static constexpr std::array<int, 3> kBoxIds{1154, 1155, 1156};
    static constexpr double kBoxLimit = 500.0;

    CSetBasePointDlg(const MachineRecords& records, PanelSystemSelector panel,
                     JogDialogState* state, QWidget* parent = nullptr);

    void OnBaseSystemChange();
    void OnHereAxesChange();
    void OnApplyHere();
    void OnApplyCentre();
    void OnStartDetection();
    void OnQuit();
    void OnCheck(int axis);
    void OnApplyValues();

    void accept() override;
    void reject() override;

    // The coordinate values of the boxes, in millimetres.
    std::array<double, 3> m_values{};

protected:
    void OnInitDialog() override;
    bool Exchange(bool save) override;
    void EnableControls(bool on) override;
    void OwnTimerSteps() override;
    void OnMainCoverChange(bool open) override;
    QWidget* SpindleChangeBlocked() const override;

private:
    QLayout* BuildBasePointGroup();
    int BaseSystemCode() const;
    void ShowBasePoint();
    void CentreAvailability();
    void UpdateHereApply();
    // The attach-cable request until the sensor is ready; false when the operator cancels.
    bool SensorAttached(unsigned messageId);
    // A detection on the tool sensor, the controls off while it runs; its result.
    int DetectWithControlsOff(int sensingKind);

    QComboBox* m_baseSystem = nullptr;
    QComboBox* m_hereAxes = nullptr;
    QComboBox* m_centreAxes = nullptr;
    std::array<QCheckBox*, 3> m_checks{};
    std::array<QLineEdit*, 3> m_boxes{};
    // The texts the boxes were given when the base point was last shown.
    std::array<QString, 3> m_shownTexts;
    int m_stopRequested = 0;
    int m_busy = 0;
};
