#pragma once

#include <array>
#include <string>

#include "controls/CUiHelper.h"
#include "dialogs/CMachineDialog.h"
#include "dialogs/ToolFileList.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;

// The tool changer's four stockers: the user tool each holds with its time in use, its
// tool-length offset (the stocker's own number) and its tool-diameter offset number; the
// tool-length measurement of one stocker or of all. OK writes the stockers' settings.
class CMagazineSettingsDlg final : public CMachineDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 146;
    static constexpr int kStockers = 4;
    // One stocker's controls.
    struct Row {
        int tool;          // drop-down list of the user tools
        int time;          // time in use
        int lengthNumber;  // sunken text, the stocker's number
        int lengthValue;   // sunken text
        int lengthUnit;
        int measure;         // "Measure"
        int diameterNumber;  // drop-down list, offsets 1 to 8
        int diameterValue;   // sunken text
        int diameterUnit;
        int lengthList;  // hidden drop-down list of the length-offset number
    };
    static constexpr std::array<Row, kStockers> kRows{{
        {1104, 1387, 1416, 1399, 1403, 1415, 1395, 1407, 1411, 1391},
        {1105, 1388, 1417, 1400, 1404, 1378, 1396, 1408, 1412, 1392},
        {1106, 1389, 1418, 1401, 1405, 1379, 1397, 1409, 1413, 1393},
        {1107, 1390, 1419, 1402, 1406, 1380, 1398, 1410, 1414, 1394},
    }};
    static constexpr int kLengthHeadId = 1095;
    static constexpr int kDiameterHeadId = 1096;
    static constexpr int kLengthPictureId = 1383;
    static constexpr int kDiameterPictureId = 1384;
    static constexpr int kFirstLineId = 1385;
    static constexpr int kSecondLineId = 1386;
    static constexpr int kMeasureAllId = 1381;
    static constexpr int kStopMeasuringId = 1382;
    static constexpr std::array<int, kStockers> kStockerMasks{1, 2, 4, 8};
    static constexpr int kAllStockers = 15;

    // The user tools are read from the folder.
    CMagazineSettingsDlg(MachineParam* settings, MachineStatus* status, CCGBase* machine,
                         std::string userToolFolder = AppUserToolFolder(),
                         QWidget* parent = nullptr);
    ~CMagazineSettingsDlg() override;

    // Neither ends the dialog while a measurement runs.
    void accept() override;
    void reject() override;
    // The panel's work of one tick, then the error rule.
    void OnTimer(int timerId) override;

    const ToolFileList& Tools() const { return m_tools; }
    bool Measuring() const { return m_measuring != 0; }

protected:
    void OnInitDialog() override;

private:
    // The heads of the columns and the lines between the sections.
    void AddHeads(QGridLayout* grid);
    // Stocker n's tool, time in use, offsets and Measure button.
    void AddStockerRow(QGridLayout* grid, int n);
    // Measure All, Stop Measuring, OK and Cancel.
    QLayout* BuildBottomRow();
    int Occupancy() const;
    // Whether the stocker holds a tool: its occupancy bit, or its tool is in the spindle.
    bool Holds(int stocker, int currentTool) const;
    int CurrentTool() const;
    void ShowTime(int stocker, int entry);
    void ShowOffsets();
    void OnToolChange(int stocker);
    void MeasureStockers(int mask);
    void OnStopMeasuring();
    void EnableEndButtons(bool enable);

    const std::string m_userToolFolder;
    ToolFileList m_tools;
    CUiHelper m_helper;
    std::array<int, kStockers> m_entries{};
    int m_measuring = 0;
    int m_stopped = 0;
};
