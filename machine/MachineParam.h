#ifndef MACHINE_MACHINEPARAM_H
#define MACHINE_MACHINEPARAM_H

#include <array>
#include <cstdint>
#include <string>

#include "machine/RecordTypes.h"

// One stocker of the tool changer (section StockParam1..4).
struct StockParam {
    int bUseStock = 1;
    std::string szToolPath;
    int nToolLenComp = 0;
    int nToolDiaComp = 0;
    bool operator==(const StockParam&) const = default;
};

// One tool offset pair (section ToolComp1..n).
struct ToolComp {
    double dCutter = 0.0;
    double dLength = 0.0;
    bool operator==(const ToolComp&) const = default;
};

// The per-machine settings record, kept in "Corvane.ini" of the machine's folder (or in the
// application profile). Lengths are millimetres. Strings are held whole, however long.
class MachineParam {
public:
    static constexpr int kDialogPositions = 11;
    static constexpr int kBasePoints = 11;
    static constexpr int kOutputFiles = 50;
    static constexpr int kStockers = 4;
    static constexpr int kToolComps = 8;

    // Section CorvaneParam.
    IntPair cWindowPos{0, 0};
    std::array<IntPair, kDialogPositions> cDialogPos = FilledPositions();

    // Section MachineParam.
    std::string szMachineName = "KT-316";
    std::string szDriverName = "Trelmar KT-316";
    int nMachineID = 1;
    int dwCommandSet = 0;
    int eCoordSys = 1;
    int bUseSpindle = 1;
    int bUseRotAxis = 0;
    int bUseATC = 0;
    int nSpindle = 0;
    int nRotAxis = 0;
    int nATC = 0;
    int nOvrCutSpeed = 100;
    int nOvrMoveSpeed = 100;
    int nOvrSpindleRev = 100;
    Triple vBaseCompXYZ{1.0, 1.0, 1.0};
    Triple vBaseCompABC{1.0, 1.0, 1.0};
    Triple vCompXYZ{1.0, 1.0, 1.0};
    Triple vCompABC{1.0, 1.0, 1.0};
    int bCtrlSpindleRev = 1;
    int bPauseOnClip = 0;
    int bTableTypeCast = 0;
    int bHandyPanelJapanese = 0;
    int bKillSpindle = 0;
    int bExpandCuttingArea = 0;
    double dAccel = 0.2;
    double dBaseZ0SensorHeight = 0.0;
    double dZ0SensorHeight = 0.0;
    int bYAxisMoveDirSameAsTool = 1;
    int bCutterCompType = 1;
    int eCalcType = 0;
    int bSkipOpBlock = 1;
    std::array<Triple, kBasePoints> vaBasePointXYZ{};
    std::array<Triple, kBasePoints> vaBasePointABC{};
    int nToolComp = kToolComps;
    double dMaterialLength = 0.0;
    std::string szSerial = "Z12345";
    uint32_t ulSpindleRevHour = 0;
    uint32_t ulSpindleRevSec = 0;
    int bCurrentCommandDlg = 0;
    std::string szOutputFileListName;
    std::array<std::string, kOutputFiles> saOutputFileList;

    // Sections StockParam1..4 and ToolComp1..nToolComp.
    std::array<StockParam, kStockers> stockParam;
    std::array<ToolComp, kToolComps> toolComp;

    bool operator==(const MachineParam&) const = default;

private:
    static std::array<IntPair, kDialogPositions> FilledPositions() {
        std::array<IntPair, kDialogPositions> positions;
        positions.fill(IntPair{-1, -1});
        return positions;
    }
};

#endif
