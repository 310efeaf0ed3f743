#ifndef MACHINE_TOOLPROFILE_H
#define MACHINE_TOOLPROFILE_H

#include <cstdint>
#include <string>

// One registered tool, kept in a tool file (*.tol, section ToolProfile). Lengths in millimetres,
// angles in degrees.
class ToolProfile {
public:
    std::string szName = "3mm Straight";
    int bPreset = 1;
    int eType = 1;
    int eMaterial = 2;
    int nFlute = 2;
    double dShankDiameter = 3.0;
    double dCutDiameter = 3.0;
    double dTipRadius = 0.0;
    double dTipDiameter = 0.0;
    double dNeckDiameter = 3.0;
    double dOverallLength = 50.0;
    double dEffectLength = 20.0;
    double dFluteLength = 15.0;
    double dTipTaperAngle = 0.0;
    double dNeckTaperAngle = 0.0;
    uint32_t dwUsedTimeHour = 0;
    uint32_t dwUsedTimeSecond = 0;

    bool operator==(const ToolProfile&) const = default;
};

#endif
