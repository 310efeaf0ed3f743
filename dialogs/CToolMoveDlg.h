#pragma once

#include <array>

#include "dialogs/CJogDialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

// Tool Movement: the operator jogs the tool, moves it to an origin of a chosen coordinate
// system, to the VIEW position or to typed coordinates (absolute or relative to the current
// machine position), turns the rotary axis to a typed angle, starts and stops the spindle and
// switches the panel's coordinate system.
class CToolMoveDlg final : public CJogDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 169;
    static constexpr std::array<int, 4> kPictureIds{1367, 1368, 1369, 1370};
    static constexpr int kLinearPicture = 391;
    static constexpr int kRotaryPicture = 390;
    static constexpr int kMoveToListId = 1371;
    static constexpr int kDestinationId = 1215;
    static constexpr std::array<int, 3> kUnitIds{1207, 1208, 1209};
    static constexpr int kDegreesId = 1214;
    static constexpr std::array<int, 4> kAxisLabelIds{1034, 1040, 1042, 1044};
    static constexpr std::array<int, 4> kBoxIds{1035, 1041, 1043, 1045};
    static constexpr int kRpmLabelId = 1362;
    static constexpr int kStopId = 1027;
    static constexpr int kMoveToOriginId = 1030;
    static constexpr int kMoveToCoordinatesId = 1029;
    static constexpr int kMoveToViewId = 1031;
    static constexpr int kRotateId = 1032;
    static constexpr int kGetCurrentId = 1441;
    static constexpr int kAbsoluteId = 1204;
    static constexpr int kRelativeId = 1206;
    static constexpr double kMoveSpeed = 3000.0;
    static constexpr double kAngleLimit = 360.0;

    CToolMoveDlg(const MachineRecords& records, PanelSystemSelector panel, JogDialogState* state,
                 QWidget* parent = nullptr);

    void OnMoveToChange();
    void OnStop();
    void OnMoveToOrigin();
    void OnMoveToView();
    void OnRelative(int relative);
    void OnMoveToCoordinates();
    void OnRotate();
    void OnGetCurrent();

    void accept() override;
    void reject() override;

    // X, Y, Z in millimetres and A in degrees, as the boxes were last taken.
    std::array<double, 4> m_values{};

protected:
    void OnInitDialog() override;
    bool Exchange(bool save) override;
    bool FocusLossValidates() const override;
    void EnableControls(bool on) override;
    void OnMainCoverChange(bool open) override;
    QWidget* SpindleChangeBlocked() const override;

private:
    QLayout* BuildMoveTo();
    QLayout* BuildDestination();
    int DestinationCode() const;
    bool HasRotaryAxis() const;
    // Message 6012 when the magazine cover is open: no motion then.
    bool MagazineOpen();
    void MoveTo(double x, double y, double z, double a, double b, double c, int code);
    bool ExchangeAngle(bool save);

    QComboBox* m_moveTo = nullptr;
    QComboBox* m_destination = nullptr;
    std::array<QLineEdit*, 4> m_boxes{};
    int m_closing = 0;
};
