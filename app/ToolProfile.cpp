/*
 * Moves a tool record to and from its profile file through one list of keys, which reading and
 * writing share so that the two cannot drift apart.
 */
#include "app/ToolProfile.h"

// Each call ties a key to a field and a default. A field added to the record is neither loaded nor
// saved until it has a line here.
void ToolProfile::Exchange(ProfileExchange& ex) {
    ex.Section("ToolProfile");
    ex.Text("szName", szName, "None");
    ex.Int("bPreset", bPreset, 1);
    ex.Int("eType", eType, 0);
    ex.Int("eMaterial", eMaterial, 0);
    ex.Int("nFlute", nFlute, 2);
    ex.Double("dShankDiameter", dShankDiameter, 3, "3.0");
    ex.Double("dCutDiameter", dCutDiameter, 3, "3.0");
    ex.Double("dTipRadius", dTipRadius, 3, "0.0");
    ex.Double("dTipDiameter", dTipDiameter, 3, "0.0");
    ex.Double("dNeckDiameter", dNeckDiameter, 3, "3.0");
    ex.Double("dOverallLength", dOverallLength, 3, "50.0");
    ex.Double("dEffectLength", dEffectLength, 3, "20.0");
    ex.Double("dFluteLength", dFluteLength, 3, "20.0");
    ex.Double("dTipTaperAngle", dTipTaperAngle, 3, "0.0");
    ex.Double("dNeckTaperAngle", dNeckTaperAngle, 3, "0.0");
    ex.UInt("dwUsedTimeHour", dwUsedTimeHour, 0);
    ex.UInt("dwUsedTimeSecond", dwUsedTimeSecond, 0);
}

bool ToolProfile::ReadToolProfile(const std::string& path) {
    return ReadProfileWith(path, [this](ProfileExchange& ex) { Exchange(ex); });
}

bool ToolProfile::WriteToolProfile(const std::string& path) const {
    // Exchange can change the fields it is given and so is not const; writing from a copy leaves
    // this record untouched.
    ToolProfile copy = *this;
    return WriteProfileWith(path, [&copy](ProfileExchange& ex) { copy.Exchange(ex); });
}
