/*
 * Moves the settings record between memory and its profile, section by section. Each Exchange
 * method names its keys, fields and defaults once, and the ProfileExchange passed in decides
 * whether values are read or written. The Read methods run them on this record, the Write methods
 * on a copy. ExchangeAll covers the whole record, while the other pairs handle the positions, one
 * stocker or one tool compensation alone.
 */
#include "app/MachineParam.h"

// Gives each dialog position -1,-1, the same pair that ExchangePositions uses as the default for a
// dialog key.
std::array<IntPair, MachineParam::kDialogPositions> MachineParam::FilledPositions() {
    std::array<IntPair, kDialogPositions> positions;
    positions.fill(IntPair{-1, -1});
    return positions;
}

void MachineParam::ExchangePositions(ProfileExchange& ex) {
    ex.Section("CorvaneParam");
    // This format ends in a comma and the dialog positions' format does not; a change here alters
    // the text of the stored value.
    ex.Pair("cWindowPos", cWindowPos, "%d,%d,", "0,0");
    // Keys are numbered from 1 and the array from 0, so key number 1 belongs to cDialogPos[0].
    for (int n = 1; n <= kDialogPositions; ++n) {
        ex.Pair(NumberedName("cDialogPos", n).c_str(), cDialogPos[n - 1], "%d,%d", "-1,-1");
    }
}

void MachineParam::ExchangeMachineKeys(ProfileExchange& ex) {
    // The default for all four compensation triples is a factor of 1.0 per axis, which leaves a
    // multiplied value unchanged.
    constexpr const char* kFactors = "1.0,1.0,1.0";
    ex.Section("MachineParam");
    ex.Text("szMachineName", szMachineName, "KT-316");
    ex.Text("szDriverName", szDriverName, "Trelmar KT-316");
    ex.Int("nMachineID", nMachineID, 1);
    ex.Int("dwCommandSet", dwCommandSet, 0);
    ex.Int("eCoordSys", eCoordSys, 1);
    ex.Int("bUseSpindle", bUseSpindle, 1);
    ex.Int("bUseRotAxis", bUseRotAxis, 0);
    ex.Int("bUseATC", bUseATC, 0);
    ex.Int("nSpindle", nSpindle, 0);
    ex.Int("nRotAxis", nRotAxis, 0);
    ex.Int("nATC", nATC, 0);
    ex.Int("nOvrCutSpeed", nOvrCutSpeed, 100);
    ex.Int("nOvrMoveSpeed", nOvrMoveSpeed, 100);
    ex.Int("nOvrSpindleRev", nOvrSpindleRev, 100);
    ex.Triple3("vBaseCompXYZ", vBaseCompXYZ, 6, kFactors);
    ex.Triple3("vBaseCompABC", vBaseCompABC, 6, kFactors);
    ex.Triple3("vCompXYZ", vCompXYZ, 6, kFactors);
    ex.Triple3("vCompABC", vCompABC, 6, kFactors);
    ex.Int("bCtrlSpindleRev", bCtrlSpindleRev, 1);
    ex.Int("bPauseOnClip", bPauseOnClip, 0);
    ex.Int("bTableTypeCast", bTableTypeCast, 0);
    ex.Int("bHandyPanelJapanese", bHandyPanelJapanese, 0);
    ex.Int("bKillSpindle", bKillSpindle, 0);
    ex.Int("bExpandCuttingArea", bExpandCuttingArea, 0);
    ex.Double("dAccel", dAccel, 2, "0.20");
    ex.Double("dBaseZ0SensorHeight", dBaseZ0SensorHeight, 3, "0.0");
    ex.Double("dZ0SensorHeight", dZ0SensorHeight, 3, "0.0");
    ex.Int("bYAxisMoveDirSameAsTool", bYAxisMoveDirSameAsTool, 1);
    ex.Int("bCutterCompType", bCutterCompType, 1);
    ex.Int("eCalcType", eCalcType, 0);
    ex.Int("bSkipOpBlock", bSkipOpBlock, 1);
    // Each base point has two keys under the same number, one for XYZ and one for ABC.
    for (int n = 1; n <= kBasePoints; ++n) {
        ex.Triple3(NumberedName("vaBasePointXYZ", n).c_str(), vaBasePointXYZ[n - 1], 3,
                   "0.0,0.0,0.0");
        ex.Triple3(NumberedName("vaBasePointABC", n).c_str(), vaBasePointABC[n - 1], 3,
                   "0.0,0.0,0.0");
    }
    // ExchangeAll uses this count as its loop bound and as an index into toolComp, so it has to
    // stay within kToolComps.
    ex.Count("nToolComp", nToolComp, kToolComps, kToolComps);
    ex.Double("dMaterialLength", dMaterialLength, 3, "0.0");
    ex.Text("szSerial", szSerial, "Z12345");
    ex.UInt("ulSpindleRevHour", ulSpindleRevHour, 0);
    ex.UInt("ulSpindleRevSec", ulSpindleRevSec, 0);
    ex.Int("bCurrentCommandDlg", bCurrentCommandDlg, 0);
    ex.Text("szOutputFileListName", szOutputFileListName, "");
    for (int n = 1; n <= kOutputFiles; ++n) {
        ex.Text(NumberedName("saOutputFileList", n).c_str(), saOutputFileList[n - 1], "");
    }
}

// Expects n from 1 to kStockers and does not check it: n = 1 uses stockParam[0], and n = 0 would
// index before the array. ReadStockParam and WriteStockParam test the number first, and
// ExchangeAll stays in range through its loop.
void MachineParam::ExchangeStockParam(ProfileExchange& ex, int n) {
    StockParam& stock = stockParam[n - 1];
    ex.Section(NumberedName("StockParam", n));
    ex.Int("bUseStock", stock.bUseStock, 1);
    ex.Text("szToolPath", stock.szToolPath, "");
    ex.Int("nToolLenComp", stock.nToolLenComp, 0);
    ex.Int("nToolDiaComp", stock.nToolDiaComp, 0);
}

// Needs n from 1, like the stocker sections, and at most kToolComps.
void MachineParam::ExchangeToolComp(ProfileExchange& ex, int n) {
    ToolComp& comp = toolComp[n - 1];
    ex.Section(NumberedName("ToolComp", n));
    ex.Double("dCutter", comp.dCutter, 3, "0.0");
    ex.Double("dLength", comp.dLength, 3, "0.0");
}

void MachineParam::ExchangeAll(ProfileExchange& ex) {
    ExchangePositions(ex);
    ExchangeMachineKeys(ex);
    for (int n = 1; n <= kStockers; ++n) {
        ExchangeStockParam(ex, n);
    }
    // The machine keys must come first, because on a read they set nToolComp. With a count of 3,
    // sections 1 to 3 are exchanged and the later toolComp entries are not touched.
    for (int n = 1; n <= nToolComp; ++n) {
        ExchangeToolComp(ex, n);
    }
}

bool MachineParam::ReadMachineParam(const ProfileLocation& location) {
    return ReadProfileWith(location, [this](ProfileExchange& ex) { ExchangeAll(ex); });
}

bool MachineParam::WriteMachineParam(const ProfileLocation& location) const {
    // The Exchange methods take fields they may change, so a const method cannot run them on the
    // record itself.
    MachineParam copy = *this;
    return WriteProfileWith(location, [&copy](ProfileExchange& ex) { copy.ExchangeAll(ex); });
}

// Exchanges the window and dialog positions alone, so the machine settings in memory stay as they
// are.
bool MachineParam::ReadPositions(const ProfileLocation& location) {
    return ReadProfileWith(location, [this](ProfileExchange& ex) { ExchangePositions(ex); });
}

bool MachineParam::WritePositions(const ProfileLocation& location) const {
    MachineParam copy = *this;
    return WriteProfileWith(location, [&copy](ProfileExchange& ex) { copy.ExchangePositions(ex); });
}

bool MachineParam::ReadStockParam(const ProfileLocation& location, int n) {
    // The range test comes first and short-circuits: n = 0 returns false before the profile is
    // opened.
    return n >= 1 && n <= kStockers &&
           ReadProfileWith(location, [this, n](ProfileExchange& ex) { ExchangeStockParam(ex, n); });
}

bool MachineParam::WriteStockParam(const ProfileLocation& location, int n) const {
    MachineParam copy = *this;
    return n >= 1 && n <= kStockers && WriteProfileWith(location, [&copy, n](ProfileExchange& ex) {
               copy.ExchangeStockParam(ex, n);
           });
}

bool MachineParam::ReadToolComp(const ProfileLocation& location, int n) {
    // The limit is kToolComps and not the current nToolComp, so an entry above the count in use
    // can be read too.
    return n >= 1 && n <= kToolComps &&
           ReadProfileWith(location, [this, n](ProfileExchange& ex) { ExchangeToolComp(ex, n); });
}

bool MachineParam::WriteToolComp(const ProfileLocation& location, int n) const {
    MachineParam copy = *this;
    return n >= 1 && n <= kToolComps && WriteProfileWith(location, [&copy, n](ProfileExchange& ex) {
               copy.ExchangeToolComp(ex, n);
           });
}
