#ifndef MACHINE_CCGBASE_H
#define MACHINE_CCGBASE_H

#include <array>
#include <cstdint>
#include <string>

#include <QString>
#include <QStringList>

#include "machine/MachineCodes.h"

class CDevIoLib;
class MachineParam;
class MachineProfile;
class MachineStatus;
class QIODevice;
class QObject;

// The abstract machine: the one interface through which the document, the panel, the jog
// controls and the dialogs drive the real or the simulated machine. Every operation has a
// default body; the implementations override what they do.
//
// The results of the operations and the coordinate systems are those of MachineCodes.h.
// Axis flags: bit 0 X, bit 1 Y, bit 2 Z, bit 3 A.
//
// The operations are declared in the order of the virtual table.
class CCGBase {
public:
    using Triple = std::array<double, 3>;

    // The refusal of an operation whose wait was ended (the machine lost or closing).
    static constexpr int kWaitEnded = kRefused;

    CCGBase();
    CCGBase(const CCGBase&) = delete;
    CCGBase& operator=(const CCGBase&) = delete;

    virtual int Initialize(const QString& printerName, MachineProfile* profile,
                           MachineParam* settings, MachineStatus* status, CDevIoLib* devIo);
    virtual int Finalize();
    virtual int Finalize2();
    virtual int StopPolling();
    virtual int PollStatus(MachineStatus* status, int coordSys);
    virtual int GetMotionState(MachineStatus* status);
    virtual int GetPosition(std::array<double, 6>& position, int coordSys);
    virtual int GetFeedValues(MachineStatus* status);
    virtual int GetSpindleState(MachineStatus* status);
    virtual int QueryStatus(MachineStatus* status, int coordSys);
    virtual int QueryMachineStatus(MachineStatus* status);
    virtual int GetFirmError(int ignored);
    virtual int GetErrorDetail(std::array<int, 6>& detail);
    virtual int LogNewErrors(MachineStatus* status);
    virtual int GetSpindleSpeed(int& rpm);
    virtual int SetSpindleSpeed(int rpm);
    virtual int Reserved16(int& first, int& second);
    virtual int SetCutOverride(int percent);
    virtual int SetMoveOverride(int percent);
    virtual int SetSpindleOverride(int percent);
    virtual int WaitForSetup(CCGBase* machine);
    virtual int CheckToolClamp(QObject* parent);
    virtual int SetupCommandSet(QObject* parent);
    virtual int SetupMachine(QObject* parent);
    virtual int IsErrorPresent();
    virtual int IsConvertError();
    virtual int IsAtcBusy();
    virtual int TakeStockerModify();
    virtual int IsMovedExternally();
    virtual int SetPanelBusy(int busy);
    virtual int Request63();
    virtual int Request66(int flag);
    virtual int SetStatusEvent(std::uint32_t word);
    virtual int Request67(int value);
    virtual int SetSpindle(int on);
    virtual int Reserved35(int value);
    virtual int Reserved36(int value);
    virtual int Pause();
    virtual int Resume();
    virtual int StopJob();
    virtual int StopMovement();
    virtual int StopMovementOnce();
    virtual int Reserved42();
    virtual int ReturnToWork();
    virtual int SetJogVelocity(double x, double y, double z, double a, double b, double c);
    virtual int JogTo(double x, double y, double z, double a, double b, double c);
    virtual int RoundRotaryPosition();
    virtual int SetAbsoluteMode(int absolute);
    virtual int SetMoveSpeed(double mmPerMinute);
    virtual int MoveAbsolute(double x, double y, double z, double a, double b, double c,
                             int coordSys);
    virtual int MoveToPosition(int positionType, int axisFlags);
    virtual int Reserved51();
    virtual void GetCommonOffset(Triple& xyz, Triple& abc);
    virtual int StartOutput();
    virtual int ConvertToFile(QIODevice* file);
    virtual int Reserved55(int first, int second);
    virtual int SetOutputFileList(const QStringList& files, int pauseBetweenFiles);
    virtual int GetOutputFileList(QStringList& files);
    virtual int CancelOutput();
    virtual int Reserved59();
    virtual int ClearError();
    virtual int ReadErrorLog(int* words, int& entries, int& wordsPerEntry, int capacity);
    virtual int ClearErrorLog();
    virtual int GetOutputTime(int& hours, int& minutes);
    virtual int BeginConvert();
    virtual int ConvertLine(const std::string& line, int wait);
    virtual int FlushConvert();
    virtual int SetZSpeedOverride(int on);
    virtual int GetConvertProgress(int& fileNumber, int& fileCount, QString& name, int& percent);
    virtual int SetBasePointValues(int coordSys, int axisFlags, double x, double y, double z,
                                   double a, double b, double c);
    virtual int SetBasePointHere(int coordSys, int axisFlags);
    virtual int SetOriginAtNextCoordinate(int coordSys, int axisFlags);
    virtual int LoadBasePointsFromParams(MachineParam* settings);
    virtual int InitialMoves();
    virtual int SaveStep74(MachineParam* settings);
    virtual int LoadStep75(MachineParam* settings);
    virtual int Reserved76(int value);
    virtual int ClearToolComp(MachineParam* settings);
    virtual int SaveStep78(MachineParam* settings);
    virtual int LoadStep79(MachineParam* settings);
    virtual int ReturnCurrentTool();
    virtual int ReturnTool(int tool);
    virtual int SelectTool(int stocker);
    virtual int ReleaseTool();
    virtual int AskSelectStocker(int stocker);
    virtual int GetCurrentTool();
    virtual int SetStockerToolLength(int stockerBit, int value);
    virtual int UnclampTool();
    virtual int GetStatusWords(Triple& first, Triple& second);
    virtual int Reserved89(int value);
    virtual int DetectToolSensor(int coordSys, int sensingKind);
    virtual int DetectRotationCenter(int ignored, int step);
    virtual int Request34(int value);
    virtual int SetAcceleration(double g);
    virtual int SetScaleCorrection(double x, double y, double z, double ignored1, double ignored2,
                                   double ignored3);
    virtual int SetMagazineCover(int open);
    virtual int MeasureToolLengths(int stockerMask);
    virtual int DetectAtcHeight();
    virtual int SetWorkpieceLength(int micrometres);
    virtual int IsMagazineOpen();
    virtual int HasWorkOffsets();
    virtual int Reserved101();
    virtual int Reserved102();
    virtual int Reserved103();
    virtual int Reserved104();
    virtual int Reserved105();
    virtual int SendCommandSet(int choice);
    virtual int GetCommandSet(int& commandSet);
    virtual int SaveParamsToMachine(MachineParam* settings);
    virtual int LoadParamsToSettings(MachineParam* settings);
    virtual int SimSetUnitStates(int states);
    virtual int ClearParameters();
    virtual int ClearAllParameters();
    virtual int GetSelfCheckItems(QStringList& items);
    virtual int Reserved114(const QString& text);
    virtual int Reserved115(int value);
    virtual int Reserved116();
    virtual int Reserved117(const QString& text);
    virtual int SpindleCalibFromSettings(MachineParam* settings);
    virtual int SpindleCalibToSettings(MachineParam* settings);
    virtual int SendFirmware(const QString& path);
    virtual int Reserved121(int first, int second);
    virtual int IsBootMode(std::uint8_t& stateCode, std::uint8_t& progress, QString& text);
    virtual int SaveAll(MachineParam* settings);
    virtual int LoadAll(MachineParam* settings);
    virtual int ReloadParameters(int flags);
    virtual int ProbeMachine(const QString& printerName, CDevIoLib* devIo);
    virtual int LockPort(int kind, int release);
    virtual int TransferParamImage(std::uint8_t* image, int& size, int write);
    virtual void SetUnitScale(int coordSys);
    virtual void ResetWriteEvent();
    virtual ~CCGBase();
    virtual int PumpMessages();
    virtual void ToAbsoluteTarget(const Triple& currentXyz, const Triple& currentAbc,
                                  Triple& targetXyz, Triple& targetAbc);

    // A stop operation has ended the job since it began (the operator's Stop Cutting, or the
    // machine itself, as its data skip does): nothing more of it is converted or sent.
    bool IsJobStopped() const { return m_stop != 0; }

protected:
    // The records belong to the document; the machine object only points at them.
    MachineProfile* m_profile = nullptr;
    MachineParam* m_settings = nullptr;
    MachineStatus* m_status = nullptr;
    CDevIoLib* m_devIo = nullptr;

    int m_initialized = 0;       // bulk writes are made only while this is 1
    int m_originSearch = 0;      // 1 while the machine reports its origin search
    int m_absoluteMode = 1;      // 0: move targets are relative (ToAbsoluteTarget)
    double m_moveSpeed = 600.0;  // mm/min, the speed word of the move requests
    int m_spindleSpeed = 0;      // rpm, the last speed accepted or set by Initialize
    int m_currentTool = 0;       // stocker of the tool in the spindle, 0 = none
    int m_cancel = 0;            // set by CancelOutput; ends output loops
    int m_stop = 0;              // set by the stop operations; ends output loops
    int m_updateMode = 0;        // the machine answered in its firmware-update mode
    int m_outputHours = 0;       // time since the running output started
    int m_outputMinutes = 0;
    int m_outputRunning = 0;
    int m_moveInProgress = 0;
    int m_errorDetail = 0;  // error detail lines were recorded
    int m_spindleOn = 0;
    int m_stopWaiting = 0;  // set when the machine is lost: every wait ends
    int m_closing = 0;      // set by StopPolling: every wait ends, the machine is let go

    // Every wait of the machine ends at once: it is lost or being closed.
    bool WaitsEnded() const { return m_stopWaiting != 0 || m_closing != 0; }
};

#endif
