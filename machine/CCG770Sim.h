#ifndef MACHINE_CCG770SIM_H
#define MACHINE_CCG770SIM_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

#include "machine/CCGSimBase.h"
#include "machine/ConverterApi.h"
#include "machine/JobRunner.h"

// The simulated machine: every operation of the machine interface without a device. Moves go
// into the core's queue, settings operations copy between settings records, tool changes are
// announced in message boxes, and the firmware, the parameter image and the error log have
// fixed content and timing. Its machine ID is -1.
//
// Jobs run as on the real machine: NC programs line by line and native files command by
// command go through the converter, whose commands drive the simulated machine (moves at the
// feed they set, the spindle, pauses, work offsets); the job waits for room while the queue is
// full, and Pause, Resume, Stop and the overrides act on it while it runs.
class CCG770Sim final : public CCGSimBase, private JobRunner::Machine {
public:
    // Index of "!PS" in the simulated machine's command prefixes.
    static constexpr int kPausePrefix = 9;

    CCG770Sim() = default;
    // Stops the worker before any member goes.
    ~CCG770Sim() override;

    // 0 = ready; 1 = the converter library is missing or incomplete (the operator is told of
    // a missing file); the simulated machine runs on without it, refusing to convert.
    int Initialize(const QString& printerName, MachineProfile* profile, MachineParam* settings,
                   MachineStatus* status, CDevIoLib* devIo) override;
    // Ends the job (the queue dropped) and unloads the converter, or leaves the unload to
    // Finalize2 while a wait, perhaps the converter's own, dispatches the close.
    int Finalize() override;
    int Finalize2() override;
    // 3 while the simulated machine does not answer; 2 without a profile.
    int PollStatus(MachineStatus* status, int coordSys) override;
    int QueryStatus(MachineStatus* status, int coordSys) override;
    int SetupCommandSet(QObject* parent) override;
    int SetupMachine(QObject* parent) override;

    // Motion.
    int Pause() override;
    int Resume() override;
    int SetJogVelocity(double x, double y, double z, double a, double b, double c) override;
    // One move from the current position at the move speed, without waiting: 4 moving,
    // 5 paused, 6 error, 9 nothing to do.
    int JogTo(double x, double y, double z, double a, double b, double c) override;
    int SetAbsoluteMode(int absolute) override;
    int SetMoveSpeed(double mmPerMinute) override;
    // As JogTo with the target in the coordinate system, then waits until the simulated
    // position has reached it or a stop operation ends the wait.
    int MoveAbsolute(double x, double y, double z, double a, double b, double c,
                     int coordSys) override;
    // While a job is paused, its moves still to go are set aside for the move and the machine
    // stays paused where it arrives; ReturnToWork takes it back and puts the moves back.
    int MoveToPosition(int positionType, int axisFlags) override;
    // Back to where the paused job left off: across at the top of Z at 3000 mm/min, then down
    // at 600 mm/min; the job goes on with Resume.
    int ReturnToWork() override;
    int InitialMoves() override;
    // Appends one move from the last target at 3000 mm/min; dropped while 99 are queued.
    int QueueMove(double x, double y, double z, double a, double b, double c) override;

    // Output and the converter.
    int SetOutputFileList(const QStringList& files, int pauseBetweenFiles) override;
    int GetOutputFileList(QStringList& files) override;
    // Runs the list as a job and returns when the simulated machine has done it, was stopped
    // or a file or the converter failed (the operator is told); 0.
    int StartOutput() override;
    // Sets the converter up for NC programs from the simulated position; 8 without a
    // converter.
    int BeginConvert() override;
    // The prefix index of the last command the converter emitted, also from an earlier line;
    // the machine pauses once it has reached a program stop, and with the wait flag the call
    // returns when the machine has done the line. -1 without a converter or on a converter
    // error (the operator is told).
    int ConvertLine(const std::string& line, int wait) override;
    // Converts what the converter's look-ahead holds, then waits until the machine is done.
    int FlushConvert() override;
    int SetZSpeedOverride(int on) override;
    int IsConvertError() override;
    // The real machine's export: the same file from the same list and settings.
    int ConvertToFile(QIODevice* file) override;
    int GetConvertProgress(int& fileNumber, int& fileCount, QString& name, int& percent) override;
    // The index of the first of the simulated machine's command prefixes that starts the
    // text, -1 for none.
    static int MatchSimCommandPrefix(const char* text);
    static void SimConverterCallback(const char* text);

    // Errors and the error log.
    int ClearError() override;
    int ReadErrorLog(int* words, int& entries, int& wordsPerEntry, int capacity) override;
    int ClearErrorLog() override;

    // Base points, tools and sensors.
    // Stores the flagged values in the settings' base point, as the real machine does.
    int SetBasePointValues(int coordSys, int axisFlags, double x, double y, double z, double a,
                           double b, double c) override;
    int SetBasePointHere(int coordSys, int axisFlags) override;
    int SetOriginAtNextCoordinate(int coordSys, int axisFlags) override;
    int LoadBasePointsFromParams(MachineParam* settings) override;
    int ReturnCurrentTool() override;
    int ReturnTool(int tool) override;
    int SelectTool(int stocker) override;
    int AskSelectStocker(int stocker) override;
    int GetCurrentTool() override;
    int DetectToolSensor(int coordSys, int sensingKind) override;
    int DetectRotationCenter(int ignored, int step) override;
    int SetScaleCorrection(double x, double y, double z, double ignored1, double ignored2,
                           double ignored3) override;
    int HasWorkOffsets() override;
    int SimSetUnitStates(int states) override;

    // Parameters.
    int SaveParamsToMachine(MachineParam* settings) override;
    int LoadParamsToSettings(MachineParam* settings) override;
    int ClearParameters() override;
    int ClearAllParameters() override;
    int GetSelfCheckItems(QStringList& items) override;
    int SpindleCalibFromSettings(MachineParam* settings) override;
    int SpindleCalibToSettings(MachineParam* settings) override;
    int SaveAll(MachineParam* settings) override;
    int LoadAll(MachineParam* settings) override;
    int TransferParamImage(std::uint8_t* image, int& size, int write) override;

    // Firmware: ten seconds of simulated transfer; the file is not read.
    int SendFirmware(const QString& path) override;
    int IsBootMode(std::uint8_t& stateCode, std::uint8_t& progress, QString& text) override;

    virtual int SimReserved135(const QString& text);

    // 1 while the simulated machine answers the status poll; the Simulation Panel's
    // "Clear Error" sets it.
    void SetConnected(int connected) { m_connected = connected; }

private:
    bool BindConverter();
    void PauseOnNewError();
    // The converter is loaded and every entry bound.
    bool HasConverter() const { return m_converter.IsLoaded(); }
    // JogTo's queueing of a target in machine coordinates, then the wait for it.
    int MoveToMachineTarget(const Six& target);
    // Lifts Z by its whole travel at 3000 mm/min and waits; 0 also when it is already at the
    // top.
    int LiftZ();
    Six CurrentPosition() const;
    int MoveToNamedPosition(int positionType, int axisFlags);
    // Runs what the queue holds to its end, the pause lifted meanwhile; false when stopped.
    bool RunQueueUnpaused();
    // Between two looks at the queue of a wait: false when a stop or the end of event
    // dispatching ends the wait, else events are pumped and 10 ms pass.
    bool NextWaitPass();

    // A paused job set aside by a move elsewhere.
    struct HeldJob {
        Six workPoint{};
        Six lastTarget{};
        std::vector<QueueEntry> entries;
    };
    std::optional<HeldJob> m_heldJob;

    // The job road.
    void OnConverterCommand(const char* text);
    // One command of a converter text: a move, a speed, the spindle, a pause, a work offset.
    void RunCommand(std::string_view command);
    void QueueJobMove(std::string_view axes, bool machineCoordinates);
    // Waits, pumping events, until the machine has done everything queued (a pause holds it)
    // or the job is cancelled or stopped; false when it ended without being done.
    bool WaitUntilDone();
    // The job road's machine: the simulation queue and the simulated state.
    bool BeginJob(bool nc, int& result) override;
    int BeginConverter() override;
    void ConvertJobLine(const std::string& line) override;
    int FlushJobConverter() override;
    bool ConverterFailed() override;
    bool PumpBetweenLines() override;
    // Through the converter's native reader, command by command.
    void SendNativeFile(const QString& path) override;
    void FinishFile() override;
    void AbortJob() override;
    bool JobOver() override;
    bool MachineLost() override;
    bool JobEnded() const override;
    int EndJob(bool nc) override;
    // Shows a converter error as the real machine does and cancels the output; -1.
    int ReportConverterError();
    // What the look-ahead holds, converted; -1 after a converter error (the operator is told).
    int FlushConverter();
    void SetConverterPositionFrom(int coordSys);
    // A new job: no cancel or stop pending, no paused job set aside, and the converter starting
    // from the simulated position in the coordinate system.
    void ResetForJob(int coordSys);
    void SetInputLanguage(bool native);
    // The converter's full reset for a job, learning its rapid speed.
    void ResetConverterForJob();

    QString m_machineName;
    int m_unitFlags = 7;  // bit 3 would admit the A-axis self-check item
    ConverterApi m_converter;
    JobRunner m_jobs{{m_cancel, m_outputRunning, m_outputHours, m_outputMinutes}};
    // The simulated machine that bound the converter last: its callback carries no pointer.
    static CCG770Sim* s_converterOwner;
    int m_lastClassified = -1;               // prefix index of the last command text, sim prefixes
    int m_jobCoordSys = kNativeCoordinates;  // the coordinate system of the job's moves
    double m_jobFeed = 0.0;                  // mm/min, set by "!VZ"
    double m_rapidFeed = -1.0;               // mm/min, the converter's rapid speed for this job
    bool m_learningRapid = false;
    int m_zSpeedOverride = 0;    // the Z speed is fixed; the converter's speeds are dropped
    bool m_programStop = false;  // the line held a program stop
    std::uint8_t m_firmwareState = 1;
    std::uint8_t m_firmwareProgress = 0;
    QString m_firmwareText;
    int m_connected = 1;
    bool m_errorSeen = false;  // the status record's error flag at the last poll
};

#endif
