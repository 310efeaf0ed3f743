/*
 * Supplies a machine that works without hardware: requests are answered at once with a fixed
 * value, mostly 0, and nothing is sent. Real work is limited to keeping the records handed to
 * Initialize, holding a spindle speed that fits the selected unit, raising the flags that end jobs
 * and waits, dispatching events and turning relative targets into absolute ones. Initialize has to
 * come first, because SetSpindleSpeed looks up the unit through the profile and settings stored
 * there. The unit is looked up afresh on each call, so a changed selection counts from the next
 * speed set.
 */
#include "machine/CCGBase.h"

#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "platform/PumpMessages.h"

namespace {

// The spindle unit the settings select, or null when either record is missing or the
// selection lies outside the profile's units.
const SpindleProfile* SelectedSpindle(const MachineProfile* profile, const MachineParam* settings) {
    // The pointers are tested before the index is read through them. The index must lie from 0 to
    // kUnits - 1, as it goes straight into spindleProfiles.
    if (!profile || !settings || settings->nSpindle < 0 ||
        settings->nSpindle >= MachineProfile::kUnits) {
        return nullptr;
    }
    return &profile->spindleProfiles[settings->nSpindle];
}

}  // namespace

CCGBase::CCGBase() = default;

CCGBase::~CCGBase() = default;

// The records are kept by pointer, not copied, so the caller must keep them alive while this
// object is in use and later changes to them are seen here.
int CCGBase::Initialize(const QString&, MachineProfile* profile, MachineParam* settings,
                        MachineStatus* status, CDevIoLib* devIo) {
    m_profile = profile;
    m_settings = settings;
    m_status = status;
    m_devIo = devIo;
    // The speed starts at the unit's lowest; with no valid unit it keeps the value it had.
    if (const SpindleProfile* spindle = SelectedSpindle(m_profile, m_settings)) {
        m_spindleSpeed = spindle->nMinRev;
    }
    return 0;
}

int CCGBase::Finalize() {
    return 0;
}
int CCGBase::Finalize2() {
    return 0;
}
// Only raises the flag; no method here lowers it again, so closing is final for this object's
// waits.
int CCGBase::StopPolling() {
    m_closing = 1;
    return 0;
}

// Reports a connected machine on each tick and leaves the other status fields as they were; a null
// status is accepted.
int CCGBase::PollStatus(MachineStatus* status, int) {
    if (status) {
        status->connected = 1;
    }
    return 0;
}

int CCGBase::GetMotionState(MachineStatus*) {
    return 0;
}
// The array is not written, so a caller that reads it afterwards must have filled it beforehand.
// The same holds for the other queries here that return 0 and ignore their output arguments.
int CCGBase::GetPosition(std::array<double, 6>&, int) {
    return 0;
}
int CCGBase::GetFeedValues(MachineStatus*) {
    return 0;
}
int CCGBase::GetSpindleState(MachineStatus*) {
    return 0;
}
int CCGBase::QueryStatus(MachineStatus*, int) {
    return 0;
}
int CCGBase::QueryMachineStatus(MachineStatus*) {
    return 0;
}
int CCGBase::GetFirmError(int) {
    return 0;
}

// Unlike those queries this one does write its output: all six entries become 0, so no stale
// detail is left in the caller's array.
int CCGBase::GetErrorDetail(std::array<int, 6>& detail) {
    detail.fill(0);
    return 0;
}

int CCGBase::LogNewErrors(MachineStatus*) {
    return 0;
}

// Gives the speed after clamping and rounding, which can differ from the one last asked for.
int CCGBase::GetSpindleSpeed(int& rpm) {
    rpm = m_spindleSpeed;
    return 0;
}

// Clamped to the selected spindle unit, then down to a multiple of its speed step; a unit
// without a positive step keeps the previous speed.
int CCGBase::SetSpindleSpeed(int rpm) {
    const SpindleProfile* spindle = SelectedSpindle(m_profile, m_settings);
    if (!spindle) {
        return 0;
    }
    int speed = rpm;
    // The upper limit is applied after the lower one, so it wins should the two ever cross.
    if (speed < spindle->nMinRev) {
        speed = spindle->nMinRev;
    }
    if (speed > spindle->nMaxRev) {
        speed = spindle->nMaxRev;
    }
    // Integer division drops the remainder: with limits of 5000 and 20000 and a step of 100, 12345
    // becomes 100 * 123 = 12300, and 25000 is first cut to 20000. The test also keeps a step of 0
    // from being divided by.
    if (spindle->nRevReso > 0) {
        m_spindleSpeed = spindle->nRevReso * (speed / spindle->nRevReso);
    }
    return 0;
}

int CCGBase::Reserved16(int&, int&) {
    return 0;
}
int CCGBase::SetCutOverride(int) {
    return 0;
}
int CCGBase::SetMoveOverride(int) {
    return 0;
}
int CCGBase::SetSpindleOverride(int) {
    return 0;
}
int CCGBase::WaitForSetup(CCGBase*) {
    return 0;
}
int CCGBase::CheckToolClamp(QObject*) {
    return 0;
}
int CCGBase::SetupCommandSet(QObject*) {
    return 0;
}
int CCGBase::SetupMachine(QObject*) {
    return 0;
}
// Returns the detail value itself rather than 0 or 1, so callers should test for nonzero.
int CCGBase::IsErrorPresent() {
    return m_errorDetail;
}
int CCGBase::IsConvertError() {
    return 0;
}
// No tool change ever runs here, so a caller that waits for the changer goes on at once.
int CCGBase::IsAtcBusy() {
    return 0;
}
int CCGBase::TakeStockerModify() {
    return 0;
}
int CCGBase::IsMovedExternally() {
    return 0;
}
int CCGBase::SetPanelBusy(int) {
    return 0;
}
int CCGBase::Request63() {
    return 0;
}
int CCGBase::Request66(int) {
    return 0;
}
int CCGBase::SetStatusEvent(std::uint32_t) {
    return 0;
}
int CCGBase::Request67(int) {
    return 0;
}
int CCGBase::SetSpindle(int) {
    return 0;
}
int CCGBase::Reserved35(int) {
    return 0;
}
int CCGBase::Reserved36(int) {
    return 0;
}
int CCGBase::Pause() {
    return 0;
}
int CCGBase::Resume() {
    return 0;
}

// Stopping the job, the movement or a single movement raises the same flag here. CCG770::JobEnded
// reads it, which lets a pending write or a job's wait for the ready state end early.
int CCGBase::StopJob() {
    m_stop = 1;
    return 0;
}

int CCGBase::StopMovement() {
    m_stop = 1;
    return 0;
}

int CCGBase::StopMovementOnce() {
    m_stop = 1;
    return 0;
}

int CCGBase::Reserved42() {
    return 0;
}
int CCGBase::ReturnToWork() {
    return 0;
}
int CCGBase::SetJogVelocity(double, double, double, double, double, double) {
    return 0;
}
int CCGBase::JogTo(double, double, double, double, double, double) {
    return 0;
}
int CCGBase::RoundRotaryPosition() {
    return 0;
}
int CCGBase::SetAbsoluteMode(int) {
    return 0;
}
int CCGBase::SetMoveSpeed(double) {
    return 0;
}
// No position is kept, so a move is over as soon as it is asked for and there is no motion to wait
// for.
int CCGBase::MoveAbsolute(double, double, double, double, double, double, int) {
    return 0;
}
int CCGBase::MoveToPosition(int, int) {
    return 0;
}
int CCGBase::Reserved51() {
    return 0;
}
void CCGBase::GetCommonOffset(Triple&, Triple&) {}
int CCGBase::StartOutput() {
    return 0;
}
int CCGBase::ConvertToFile(QIODevice*) {
    return 0;
}
int CCGBase::Reserved55(int, int) {
    return 0;
}
int CCGBase::SetOutputFileList(const QStringList&, int) {
    return 0;
}
int CCGBase::GetOutputFileList(QStringList&) {
    return 0;
}

// Kept apart from m_stop so that a cancelled job can be told from a stopped one; CCG770::JobEnded
// ends on either.
int CCGBase::CancelOutput() {
    m_cancel = 1;
    return 0;
}

int CCGBase::Reserved59() {
    return 0;
}
int CCGBase::ClearError() {
    return 0;
}
int CCGBase::ReadErrorLog(int*, int&, int&, int) {
    return 0;
}
int CCGBase::ClearErrorLog() {
    return 0;
}

// Hands out the stored hours and minutes as they are; nothing is computed at this point.
int CCGBase::GetOutputTime(int& hours, int& minutes) {
    hours = m_outputHours;
    minutes = m_outputMinutes;
    return 0;
}

int CCGBase::BeginConvert() {
    return 0;
}
// Accepts the line and drops it, so FlushConvert has nothing to write out.
int CCGBase::ConvertLine(const std::string&, int) {
    return 0;
}
int CCGBase::FlushConvert() {
    return 0;
}
int CCGBase::SetZSpeedOverride(int) {
    return 0;
}
int CCGBase::GetConvertProgress(int&, int&, QString&, int&) {
    return 0;
}

int CCGBase::SetBasePointValues(int, int, double, double, double, double, double, double) {
    return 0;
}

int CCGBase::SetBasePointHere(int, int) {
    return 0;
}
int CCGBase::SetOriginAtNextCoordinate(int, int) {
    return 0;
}
int CCGBase::LoadBasePointsFromParams(MachineParam*) {
    return 0;
}
int CCGBase::InitialMoves() {
    return 0;
}
int CCGBase::SaveStep74(MachineParam*) {
    return 0;
}
int CCGBase::LoadStep75(MachineParam*) {
    return 0;
}
int CCGBase::Reserved76(int) {
    return 0;
}
int CCGBase::ClearToolComp(MachineParam*) {
    return 0;
}
int CCGBase::SaveStep78(MachineParam*) {
    return 0;
}
int CCGBase::LoadStep79(MachineParam*) {
    return 0;
}
int CCGBase::ReturnCurrentTool() {
    return 0;
}
int CCGBase::ReturnTool(int) {
    return 0;
}
int CCGBase::SelectTool(int) {
    return 0;
}
int CCGBase::ReleaseTool() {
    return 0;
}
int CCGBase::AskSelectStocker(int) {
    return 0;
}
// 0 is also what CCG770 records once a tool has been returned or released.
int CCGBase::GetCurrentTool() {
    return 0;
}
int CCGBase::SetStockerToolLength(int, int) {
    return 0;
}
int CCGBase::UnclampTool() {
    return 0;
}
int CCGBase::GetStatusWords(Triple&, Triple&) {
    return 0;
}
int CCGBase::Reserved89(int) {
    return 0;
}
int CCGBase::DetectToolSensor(int, int) {
    return 0;
}
int CCGBase::DetectRotationCenter(int, int) {
    return 0;
}
int CCGBase::Request34(int) {
    return 0;
}
int CCGBase::SetAcceleration(double) {
    return 0;
}
int CCGBase::SetScaleCorrection(double, double, double, double, double, double) {
    return 0;
}
int CCGBase::SetMagazineCover(int) {
    return 0;
}
int CCGBase::MeasureToolLengths(int) {
    return 0;
}
int CCGBase::DetectAtcHeight() {
    return 0;
}
int CCGBase::SetWorkpieceLength(int) {
    return 0;
}
int CCGBase::IsMagazineOpen() {
    return 0;
}
int CCGBase::HasWorkOffsets() {
    return 0;
}
int CCGBase::Reserved101() {
    return 0;
}
int CCGBase::Reserved102() {
    return 0;
}
int CCGBase::Reserved103() {
    return 0;
}
int CCGBase::Reserved104() {
    return 0;
}
int CCGBase::Reserved105() {
    return 0;
}
int CCGBase::SendCommandSet(int) {
    return 0;
}
int CCGBase::GetCommandSet(int&) {
    return 0;
}
int CCGBase::SaveParamsToMachine(MachineParam*) {
    return 0;
}
int CCGBase::LoadParamsToSettings(MachineParam*) {
    return 0;
}
int CCGBase::SimSetUnitStates(int) {
    return 0;
}
int CCGBase::ClearParameters() {
    return 0;
}
int CCGBase::ClearAllParameters() {
    return 0;
}
// Answers 1 where its neighbours answer 0, and adds nothing to the list.
int CCGBase::GetSelfCheckItems(QStringList&) {
    return 1;
}
int CCGBase::Reserved114(const QString&) {
    return 0;
}
int CCGBase::Reserved115(int) {
    return 0;
}
int CCGBase::Reserved116() {
    return 0;
}
int CCGBase::Reserved117(const QString&) {
    return 0;
}
int CCGBase::SpindleCalibFromSettings(MachineParam*) {
    return 0;
}
int CCGBase::SpindleCalibToSettings(MachineParam*) {
    return 0;
}
int CCGBase::SendFirmware(const QString&) {
    return 0;
}
int CCGBase::Reserved121(int, int) {
    return 0;
}
int CCGBase::IsBootMode(std::uint8_t&, std::uint8_t&, QString&) {
    return 0;
}
int CCGBase::SaveAll(MachineParam*) {
    return 0;
}
int CCGBase::LoadAll(MachineParam*) {
    return 0;
}
int CCGBase::ReloadParameters(int) {
    return 0;
}

// The simulated machine has no port and no lock: probing and locking always succeed.
int CCGBase::ProbeMachine(const QString&, CDevIoLib*) {
    return 1;
}
int CCGBase::LockPort(int, int) {
    return 1;
}

// Reports 1 without touching the buffer or the length, so the caller's image stays as it was.
int CCGBase::TransferParamImage(std::uint8_t*, int&, int) {
    return 1;
}
// No raw counts are decoded here, so there is nothing to scale; CCG770 sets the factors its
// DecodePositions uses.
void CCGBase::SetUnitScale(int) {}
void CCGBase::ResetWriteEvent() {}

// A lost or closing machine answers stop without dispatching, and so does a pump whose own
// events closed it: whatever waits for the machine ends.
int CCGBase::PumpMessages() {
    if (WaitsEnded()) {
        return 0;
    }
    // Handlers run inside this call and may change this object or its status record, so callers
    // must read such state again afterwards, as the wait loops of CCG770 do in their conditions.
    platform::PumpMessages();
    return WaitsEnded() ? 0 : 1;
}

// Changes the targets in place: in relative mode a current x of 10 and a target x of 5 give 15.
// Calling it twice for one target would add the current position twice.
void CCGBase::ToAbsoluteTarget(const Triple& currentXyz, const Triple& currentAbc,
                               Triple& targetXyz, Triple& targetAbc) {
    // Any nonzero mode means the targets are absolute already and must stay untouched.
    if (m_absoluteMode != 0) {
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        targetXyz[i] += currentXyz[i];
        targetAbc[i] += currentAbc[i];
    }
}
