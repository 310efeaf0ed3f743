/*
 * Simulates base points, sensing runs, tool changes and a firmware transfer without any device.
 * Base points are written straight into m_settings, and tool changes are message boxes plus the
 * number kept in m_currentTool, where 0 means no tool is held. Sensing only waits while events are
 * pumped and stores no measurement. SendFirmware steps a state and a progress value that
 * IsBootMode reports to whoever polls during the transfer.
 */
#include "machine/BasePointValues.h"
#include "machine/CCG770Sim.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "machine/WaitPumping.h"
#include "platform/Clock.h"
#include "platform/MessageBoxCodes.h"

namespace {

constexpr int kSensingWaitMs = 3000;

// Two bits, one for each of X and Y; the Z bit follows as 4.
constexpr int kAxesXY = 3;
constexpr int kAxisZ = 4;

// The tool sensor as the Simulation Panel starts it.
constexpr int kToolSensorLampOff = 4;

// Firmware transfer: 1000 passes of 10 ms, five states of 200 passes each.
constexpr int kFirmwarePasses = 1000;
constexpr int kFirmwarePassMs = 10;
constexpr int kPassesPerState = 200;
constexpr std::uint8_t kFirstTransferState = 2;
constexpr int kProgressComplete = 100;

// The format must hold exactly one %d, which takes the stocker number.
void Tell(const char* format, int stocker) {
    MachineUi::Get().MessageBoxTextType(QString::asprintf(format, stocker), platform::kMbOk);
}

}  // namespace

// The simulated machine keeps its base points in the settings only; there is nothing to send.
int CCG770Sim::SetBasePointValues(int coordSys, int axisFlags, double x, double y, double z,
                                  double a, double b, double c) {
    // Tested before the range check, so a call that names no axis succeeds even with a coordinate
    // system that would be refused.
    if (axisFlags == 0) {
        return 0;
    }
    if (!m_settings || coordSys < 1 || coordSys > MachineParam::kBasePoints) {
        return kRefused;
    }
    // Coordinate systems count from 1 and the arrays from 0, so system 1 uses index 0.
    const auto index = static_cast<std::size_t>(coordSys - 1);
    ApplyBasePointValues(m_settings->vaBasePointXYZ[index], m_settings->vaBasePointABC[index],
                         axisFlags, {x, y, z, a, b, c});
    return 0;
}

int CCG770Sim::SetBasePointHere(int coordSys, int axisFlags) {
    if (!m_settings || coordSys < 1 || coordSys > MachineParam::kBasePoints) {
        return 0;
    }
    const Six current = CurrentPosition();
    Triple& basePoint = m_settings->vaBasePointXYZ[static_cast<std::size_t>(coordSys - 1)];
    // X and Y are taken only as a pair: flags of 1 or 2 alone change nothing, 4 sets Z alone and 7
    // sets all three.
    if ((axisFlags & kAxesXY) == kAxesXY) {
        basePoint[0] = current[0];
        basePoint[1] = current[1];
    }
    if (axisFlags & kAxisZ) {
        basePoint[2] = current[2];
    }
    return 0;
}

int CCG770Sim::SetOriginAtNextCoordinate(int, int) {
    // The arguments play no part; the result tells only whether the three seconds ran out or the
    // wait was cut short.
    return WaitPumping(*this, kSensingWaitMs) ? kDone : kWaitEnded;
}

int CCG770Sim::DetectToolSensor(int, int) {
    return WaitPumping(*this, kSensingWaitMs) ? kDone : kWaitEnded;
}

int CCG770Sim::DetectRotationCenter(int, int) {
    return WaitPumping(*this, kSensingWaitMs) ? kDone : kWaitEnded;
}

int CCG770Sim::LoadBasePointsFromParams(MachineParam* settings) {
    if (!settings) {
        return 0;
    }
    if (IsInitialized()) {
        settings->vaBasePointXYZ = m_settings->vaBasePointXYZ;
    }
    if (m_profile) {
        const AxisRange& area = m_profile->area;
        // Must come after the copy above, which would otherwise overwrite it. The view position is
        // derived from the profile's travel area, at the lowest X and the highest Y and Z.
        settings->vaBasePointXYZ[kViewPosition - 1] = {area.min[0], area.max[1], area.max[2]};
    }
    return 0;
}

int CCG770Sim::ReturnCurrentTool() {
    return ReturnTool(m_currentTool);
}

int CCG770Sim::ReturnTool(int tool) {
    Tell("%d番のストッカへツールを返却", tool);
    // The held tool is cleared whichever number was passed in.
    m_currentTool = 0;
    return 0;
}

int CCG770Sim::SelectTool(int stocker) {
    // A held tool goes back first, so choosing stocker 5 while holding 3 shows the return of 3 and
    // then the pick-up of 5. Choosing the stocker already held goes through the same two steps.
    if (m_currentTool != 0) {
        ReturnTool(m_currentTool);
    }
    Tell("%d番のストッカのツールを保持", stocker);
    m_currentTool = stocker;
    return 0;
}

int CCG770Sim::AskSelectStocker(int stocker) {
    // Shows the request only; m_currentTool keeps its value.
    Tell("%d番のストッカを選択", stocker);
    return 0;
}

int CCG770Sim::GetCurrentTool() {
    return m_currentTool;
}

int CCG770Sim::SetScaleCorrection(double, double, double, double, double, double) {
    return 0;
}

int CCG770Sim::SimSetUnitStates(int) {
    if (m_status) {
        m_status->spindleCover = kCoverClosed;
        m_status->toolSensorState = kToolSensorLampOff;
    }
    return 0;
}

int CCG770Sim::SendFirmware(const QString&) {
    platform::Clock& clock = platform::GetClock();
    for (int pass = 0; pass < kFirmwarePasses; ++pass) {
        clock.SleepMs(kFirmwarePassMs);
        // Pumping lets the panel run during the roughly ten seconds of the transfer. When it
        // fails, the state and progress stay at the values of the last full pass.
        if (!PumpMessages()) {
            return kWaitEnded;
        }
        // Pass 450 gives state 2 + 2 = 4 and progress 45; the last pass, 999, gives state 6 and
        // progress 99.
        m_firmwareState = static_cast<std::uint8_t>(kFirstTransferState + pass / kPassesPerState);
        m_firmwareProgress = static_cast<std::uint8_t>(pass / 10);
    }
    return 0;
}

// The progress ends at 99, so the boot loader seems to answer for the rest of the run.
int CCG770Sim::IsBootMode(std::uint8_t& stateCode, std::uint8_t& progress, QString& text) {
    m_firmwareText = QStringLiteral("T001");
    text = m_firmwareText;
    stateCode = m_firmwareState;
    progress = m_firmwareProgress;
    return m_firmwareProgress < kProgressComplete ? 1 : 0;
}
