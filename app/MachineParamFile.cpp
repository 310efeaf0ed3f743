/*
 * Reads and writes the settings record as free functions over MachineParam, with limits on the
 * values that have a permitted range. The Exchange helpers list keys, defaults and limits once for
 * both directions, and ReadProfileWith or WriteProfileWith supplies the exchange object that they
 * run on. ExchangeAll fixes the order: positions, machine keys, stockers, then as many tool
 * compensations as the machine keys announce. The public functions choose how much of the record
 * takes part and refuse section numbers out of range.
 */
#include "app/MachineParamFile.h"

#include "app/ProfileExchange.h"

namespace {

// The keys of each part, in file order, for reading or writing.

void ExchangePositions(ProfileExchange& ex, MachineParam& p) {
    // Section selects where the following keys belong, so it has to come before the first of them.
    ex.Section("CorvaneParam");
    ex.Pair("cWindowPos", p.cWindowPos, "0,0");
    for (int n = 1; n <= MachineParam::kDialogPositions; ++n) {
        // The default -1,-1 marks a dialog without a stored position, while the main window falls
        // back to 0,0.
        ex.Pair(NumberedName("cDialogPos", n).c_str(), p.cDialogPos[n - 1], "-1,-1");
    }
}

// Several fields here are limited by their last two arguments. A key added without limits passes
// its value through with no range of its own, so a new field with a permitted range needs both
// bounds stated.
void ExchangeMachineKeys(ProfileExchange& ex, MachineParam& p) {
    constexpr const char* kFactors = "1.0,1.0,1.0";
    ex.Section("MachineParam");
    ex.Text("szMachineName", p.szMachineName, "KT-316");
    ex.Text("szDriverName", p.szDriverName, "Trelmar KT-316");
    ex.Int("nMachineID", p.nMachineID, 1);
    ex.Int("dwCommandSet", p.dwCommandSet, 0);
    ex.Int("eCoordSys", p.eCoordSys, 1);
    ex.Int("bUseSpindle", p.bUseSpindle, 1);
    ex.Int("bUseRotAxis", p.bUseRotAxis, 0);
    ex.Int("bUseATC", p.bUseATC, 0);
    ex.Int("nSpindle", p.nSpindle, 0);
    ex.Int("nRotAxis", p.nRotAxis, 0);
    ex.Int("nATC", p.nATC, 0);
    // The overrides within the panel's ranges.
    ex.IntWithin("nOvrCutSpeed", p.nOvrCutSpeed, 100, 10, 200);
    // The move override ends at 100, while the cutting and spindle overrides go up to 200.
    ex.IntWithin("nOvrMoveSpeed", p.nOvrMoveSpeed, 100, 10, 100);
    // The lower bound is 25 here and 10 for the other two; the default of 100 lies inside all
    // three ranges.
    ex.IntWithin("nOvrSpindleRev", p.nOvrSpindleRev, 100, 25, 200);
    // The base factors take no limits, unlike vCompXYZ below, where 0.9996 to 1.0004 allows 0.04 %
    // either way: a length of 100 mm can change by at most 0.04 mm.
    ex.Triple3("vBaseCompXYZ", p.vBaseCompXYZ, 6, kFactors);
    ex.Triple3("vBaseCompABC", p.vBaseCompABC, 6, kFactors);
    // The distance correction within the Correction page's 99.96 to 100.04 %.
    ex.Triple3("vCompXYZ", p.vCompXYZ, 6, kFactors, 0.9996, 1.0004);
    ex.Triple3("vCompABC", p.vCompABC, 6, kFactors);
    ex.Int("bCtrlSpindleRev", p.bCtrlSpindleRev, 1);
    ex.Int("bPauseOnClip", p.bPauseOnClip, 0);
    ex.Int("bTableTypeCast", p.bTableTypeCast, 0);
    ex.Int("bHandyPanelJapanese", p.bHandyPanelJapanese, 0);
    ex.Int("bKillSpindle", p.bKillSpindle, 0);
    ex.Int("bExpandCuttingArea", p.bExpandCuttingArea, 0);
    ex.Double("dAccel", p.dAccel, 2, "0.20");
    ex.Double("dBaseZ0SensorHeight", p.dBaseZ0SensorHeight, 3, "0.0");
    // The sensor height within the set-up page's thickness of 0 to 50 mm (the height is the
    // thickness less 15 mm).
    ex.Double("dZ0SensorHeight", p.dZ0SensorHeight, 3, "0.0", -15.0, 35.0);
    ex.Int("bYAxisMoveDirSameAsTool", p.bYAxisMoveDirSameAsTool, 1);
    ex.Int("bCutterCompType", p.bCutterCompType, 1);
    ex.Int("eCalcType", p.eCalcType, 0);
    ex.Int("bSkipOpBlock", p.bSkipOpBlock, 1);
    // Base point n fills element n - 1 of both arrays, so the XYZ and ABC parts of one point share
    // a number.
    for (int n = 1; n <= MachineParam::kBasePoints; ++n) {
        ex.Triple3(NumberedName("vaBasePointXYZ", n).c_str(), p.vaBasePointXYZ[n - 1], 3,
                   "0.0,0.0,0.0");
        ex.Triple3(NumberedName("vaBasePointABC", n).c_str(), p.vaBasePointABC[n - 1], 3,
                   "0.0,0.0,0.0");
    }
    // The count bounds the tool loop in ExchangeAll and through it the index into toolComp; it
    // must not pass kToolComps.
    ex.Count("nToolComp", p.nToolComp, MachineParam::kToolComps, MachineParam::kToolComps);
    ex.Double("dMaterialLength", p.dMaterialLength, 3, "0.0");
    ex.Text("szSerial", p.szSerial, "Z12345");
    ex.UInt("ulSpindleRevHour", p.ulSpindleRevHour, 0);
    ex.UInt("ulSpindleRevSec", p.ulSpindleRevSec, 0);
    ex.Int("bCurrentCommandDlg", p.bCurrentCommandDlg, 0);
    ex.Text("szOutputFileListName", p.szOutputFileListName, "");
    for (int n = 1; n <= MachineParam::kOutputFiles; ++n) {
        ex.Text(NumberedName("saOutputFileList", n).c_str(), p.saOutputFileList[n - 1], "");
    }
}

// The number n is trusted to lie between 1 and kStockers. Section n maps to element n - 1, so
// section 1 fills stockParam[0]; the public functions check n before they get here.
void ExchangeStockParam(ProfileExchange& ex, MachineParam& p, int n) {
    StockParam& stock = p.stockParam[n - 1];
    ex.Section(NumberedName("StockParam", n));
    ex.Int("bUseStock", stock.bUseStock, 1);
    ex.Text("szToolPath", stock.szToolPath, "");
    ex.Int("nToolLenComp", stock.nToolLenComp, 0);
    ex.Int("nToolDiaComp", stock.nToolDiaComp, 0);
}

// Takes n from 1 to kToolComps under the same numbering, with the range check left to the caller.
void ExchangeToolComp(ProfileExchange& ex, MachineParam& p, int n) {
    ToolComp& comp = p.toolComp[n - 1];
    ex.Section(NumberedName("ToolComp", n));
    // The offsets within the ranges of their dialogs, in millimetres.
    ex.Double("dCutter", comp.dCutter, 3, "0.0", -10.0, 10.0);
    ex.Double("dLength", comp.dLength, 3, "0.0", -200.0, 200.0);
}

void ExchangeAll(ProfileExchange& ex, MachineParam& p) {
    ExchangePositions(ex, p);
    // Has to run before the tool loop: on a read, p.nToolComp holds the file's count only after
    // this call. If the file gives 2, the loop visits sections 1 and 2, and toolComp[2] onwards
    // keep what they held.
    ExchangeMachineKeys(ex, p);
    for (int n = 1; n <= MachineParam::kStockers; ++n) {
        ExchangeStockParam(ex, p, n);
    }
    for (int n = 1; n <= p.nToolComp; ++n) {
        ExchangeToolComp(ex, p, n);
    }
}

}  // namespace

bool ReadMachineParam(MachineParam& param, const ProfileLocation& location) {
    // The lambda works on the caller's record directly, so values read appear there without a
    // further copy.
    return ReadProfileWith(location, [&param](ProfileExchange& ex) { ExchangeAll(ex, param); });
}

// The exchange takes the record by reference for both directions, so writing works on a copy.
bool WriteMachineParam(const MachineParam& param, const ProfileLocation& location) {
    MachineParam copy = param;
    return WriteProfileWith(location, [&copy](ProfileExchange& ex) { ExchangeAll(ex, copy); });
}

bool ReadPositions(MachineParam& param, const ProfileLocation& location) {
    return ReadProfileWith(location,
                           [&param](ProfileExchange& ex) { ExchangePositions(ex, param); });
}

bool WritePositions(const MachineParam& param, const ProfileLocation& location) {
    // Copied for the same reason as in WriteMachineParam: the helpers need a record they may
    // change.
    MachineParam copy = param;
    return WriteProfileWith(location,
                            [&copy](ProfileExchange& ex) { ExchangePositions(ex, copy); });
}

bool ReadStockParam(MachineParam& param, const ProfileLocation& location, int n) {
    // With n = 0 or n above kStockers the second operand is never evaluated, so the result is
    // false and neither file nor record is touched.
    return n >= 1 && n <= MachineParam::kStockers &&
           ReadProfileWith(location,
                           [&param, n](ProfileExchange& ex) { ExchangeStockParam(ex, param, n); });
}

bool WriteStockParam(const MachineParam& param, const ProfileLocation& location, int n) {
    // The whole record is copied although one section is written, since the helper indexes
    // stockParam inside a MachineParam.
    MachineParam copy = param;
    return n >= 1 && n <= MachineParam::kStockers &&
           WriteProfileWith(location,
                            [&copy, n](ProfileExchange& ex) { ExchangeStockParam(ex, copy, n); });
}

bool ReadToolComp(MachineParam& param, const ProfileLocation& location, int n) {
    // Checked against the array's limit and not against param.nToolComp, so a caller can load an
    // entry beyond the count in use.
    return n >= 1 && n <= MachineParam::kToolComps &&
           ReadProfileWith(location,
                           [&param, n](ProfileExchange& ex) { ExchangeToolComp(ex, param, n); });
}

bool WriteToolComp(const MachineParam& param, const ProfileLocation& location, int n) {
    // The caller's nToolComp is not raised by writing a section above it, and ExchangeAll will
    // pass over that section until the count includes it.
    MachineParam copy = param;
    return n >= 1 && n <= MachineParam::kToolComps &&
           WriteProfileWith(location,
                            [&copy, n](ProfileExchange& ex) { ExchangeToolComp(ex, copy, n); });
}
