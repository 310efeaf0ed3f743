/*
 * Reads and writes a tool record through free functions. Both hand the same key list to the
 * profile helpers as a callback, and the helpers' result is returned unchanged.
 */
#include "app/ToolProfileFile.h"

#include "app/ProfileExchange.h"

namespace {

// The section and key names are the file format: after a renaming, values in existing files would
// no longer be found and the defaults would take their place.
void Exchange(ProfileExchange& ex, ToolProfile& t) {
    ex.Section("ToolProfile");
    ex.Text("szName", t.szName, "None");
    ex.Int("bPreset", t.bPreset, 1);
    ex.Int("eType", t.eType, 0);
    ex.Int("eMaterial", t.eMaterial, 0);
    ex.Int("nFlute", t.nFlute, 2);
    // Three decimals are kept, so 3.1756 is written as 3.176 and reads back as that.
    ex.Double("dShankDiameter", t.dShankDiameter, 3, "3.0");
    ex.Double("dCutDiameter", t.dCutDiameter, 3, "3.0");
    ex.Double("dTipRadius", t.dTipRadius, 3, "0.0");
    ex.Double("dTipDiameter", t.dTipDiameter, 3, "0.0");
    ex.Double("dNeckDiameter", t.dNeckDiameter, 3, "3.0");
    ex.Double("dOverallLength", t.dOverallLength, 3, "50.0");
    ex.Double("dEffectLength", t.dEffectLength, 3, "20.0");
    ex.Double("dFluteLength", t.dFluteLength, 3, "20.0");
    ex.Double("dTipTaperAngle", t.dTipTaperAngle, 3, "0.0");
    ex.Double("dNeckTaperAngle", t.dNeckTaperAngle, 3, "0.0");
    ex.UInt("dwUsedTimeHour", t.dwUsedTimeHour, 0);
    ex.UInt("dwUsedTimeSecond", t.dwUsedTimeSecond, 0);
}

}  // namespace

bool ReadToolProfile(ToolProfile& tool, const std::string& path) {
    return ReadProfileWith(path, [&tool](ProfileExchange& ex) { Exchange(ex, tool); });
}

bool WriteToolProfile(const ToolProfile& tool, const std::string& path) {
    // The exchange needs a record it may modify, and the caller's is const.
    ToolProfile copy = tool;
    return WriteProfileWith(path, [&copy](ProfileExchange& ex) { Exchange(ex, copy); });
}
