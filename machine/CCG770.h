#ifndef MACHINE_CCG770_H
#define MACHINE_CCG770_H

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

#include <QString>
#include <QStringList>

#include "devio/kestrix.h"
#include "machine/CCGBase.h"
#include "machine/CPortLock.h"
#include "machine/ConverterApi.h"
#include "machine/JobRunner.h"
#include "machine/MachineErrors.h"
#include "machine/ParameterImage.h"
#include "machine/SlotProtocol.h"

// The real machine: talks to the KT-316 through the device library, by request/reply exchanges
// on slot 0 and by bulk writes of command text.
//
// Exchange steps return 0 = done, 1 = the exchange failed (a device call failed or no reply
// came in time), -1 = not done (busy, no reply yet, or told to stop). Every failed exchange
// records error 256 ("No Response"), after which every wait of this object ends and nothing
// more reaches the device: the machine stays lost until a new object connects it again.
class CDataFileReader;

class CCG770 : public CCGBase, private JobRunner::Machine {
public:
    // Write state while a bulk write is under way.
    static constexpr int kWritePending = 997;

    CCG770();
    // A write still under way is ended first: its record belongs to this object.
    ~CCG770() override;

    // Lifecycle. Initialize takes the printer's port locks, keeps the records, finds out
    // whether the machine is in its update mode, reads its versions, option units and
    // parameters and binds the converter library; 1 when the converter is missing or
    // incomplete.
    int Initialize(const QString& printerName, MachineProfile* profile, MachineParam* settings,
                   MachineStatus* status, CDevIoLib* devIo) override;
    int Finalize() override;
    int Finalize2() override;
    int StopPolling() override;
    int IsBootMode(std::uint8_t& first, std::uint8_t& second, QString& text) override;
    // The machine ID stored in the machine's parameters, on an object that is never
    // initialised; 0 in update mode, -1 when the exchange lock is held by another program or
    // the parameters could not be read.
    int ProbeMachine(const QString& printerName, CDevIoLib* devIo) override;
    int GetSelfCheckItems(QStringList& items) override;

    // Set-up steps after connecting; 8 when the operator gives up or the machine stops
    // answering.
    int WaitForSetup(CCGBase* machine) override;
    int CheckToolClamp(QObject* parent) override;
    int SetupCommandSet(QObject* parent) override;
    int SetupMachine(QObject* parent) override;
    int SendCommandSet(int choice) override;
    int GetCommandSet(int& commandSet) override;
    // Unclamps the tool and waits until the machine stands still or is lost.
    int UnclampTool() override;
    int LockPort(int kind, int release) override;
    // The base's pump for loops that pump on every block or line: dispatches only when the pump
    // interval has passed; 0 without dispatching once the machine is lost or closing.
    int PumpMessagesWhenDue();

    // Status (the status record and the poll).
    int PollStatus(MachineStatus* status, int coordSys) override;
    int QueryStatus(MachineStatus* status, int coordSys) override;
    int QueryMachineStatus(MachineStatus* status) override;
    void SetUnitScale(int coordSys) override;
    int TakeStockerModify() override;
    int IsMovedExternally() override;
    int SetPanelBusy(int busy) override;
    int SetStatusEvent(std::uint32_t word) override;
    int GetStatusWords(Triple& first, Triple& second) override;

    // Errors.
    int GetFirmError(int ignored) override;
    int GetErrorDetail(std::array<int, 6>& detail) override;
    int ClearError() override;

    // Motion, spindle, overrides and job control. An operation whose exchange failed, or that
    // lost the machine while it waited, returns 8; no wait runs on once the machine is lost.
    int GetSpindleSpeed(int& rpm) override;
    int SetSpindleSpeed(int rpm) override;
    int SetSpindle(int on) override;
    int Reserved16(int& first, int& second) override;
    int SetCutOverride(int percent) override;
    int SetMoveOverride(int percent) override;
    int SetSpindleOverride(int percent) override;
    // 8 also when the machine never reported paused.
    int Pause() override;
    int Resume() override;
    int StopJob() override;
    // Stops the motion and waits until it has stopped or the machine is lost.
    int StopMovement() override;
    int StopMovementOnce() override;
    int Reserved42() override;
    int ReturnToWork() override;
    int SetJogVelocity(double x, double y, double z, double a, double b, double c) override;
    // Targets in machine coordinates, held inside the machine's area (X, Y >= 0, Z <= 0).
    int JogTo(double x, double y, double z, double a, double b, double c) override;
    int RoundRotaryPosition() override;
    int SetAbsoluteMode(int absolute) override;
    int SetMoveSpeed(double mmPerMinute) override;
    int MoveAbsolute(double x, double y, double z, double a, double b, double c,
                     int coordSys) override;
    // To the origin of a coordinate system (9: the VIEW position): Z up to 0, across, Z down;
    // a stop between the steps ends it.
    int MoveToPosition(int positionType, int axisFlags) override;
    int SetAcceleration(double g) override;
    int SetScaleCorrection(double x, double y, double z, double ignored1, double ignored2,
                           double ignored3) override;
    // Tells the machine to drop its job text whenever a job ran or the machine holds some.
    int CancelOutput() override;

    // Base points. The axes outside the flags keep the stored base point on the machine too.
    int SetBasePointValues(int coordSys, int axisFlags, double x, double y, double z, double a,
                           double b, double c) override;
    int SetBasePointHere(int coordSys, int axisFlags) override;
    int SetOriginAtNextCoordinate(int coordSys, int axisFlags) override;
    void GetCommonOffset(Triple& xyz, Triple& abc) override;

    // Tool changer and magazine.
    int SelectTool(int stocker) override;
    int ReturnTool(int tool) override;
    int ReturnCurrentTool() override;
    int ReleaseTool() override;
    // The stocker of the tool in the spindle as the parameter image reports it, 0 = none.
    int GetCurrentTool() override;
    int IsAtcBusy() override;
    int IsMagazineOpen() override;
    int SetMagazineCover(int open) override;
    int SetStockerToolLength(int stockerBit, int value) override;
    int AskSelectStocker(int stocker) override;
    int ClearToolComp(MachineParam* settings) override;

    // Measurements; 6 when the tool sensor reports a fault, 8 when the machine was lost.
    int DetectToolSensor(int coordSys, int sensingKind) override;
    int DetectRotationCenter(int ignored, int step) override;
    int MeasureToolLengths(int stockerMask) override;
    int DetectAtcHeight() override;
    int SetWorkpieceLength(int micrometres) override;

    // Firmware, in update mode only: 8 when the file cannot be read, a write failed or the boot
    // loader took no block for 10 s (the transfer stops there; the machine stays in update
    // mode).
    int SendFirmware(const QString& path) override;

    // Job output: native files are streamed in blocks cut at a command end, NC programs go
    // line by line through the converter, whose commands the converter callback writes.
    int SetOutputFileList(const QStringList& files, int pauseBetweenFiles) override;
    int GetOutputFileList(QStringList& files) override;
    // 0 when the list was sent, cancelled, stopped or refused (the operator is told); 3 when a
    // write failed or the machine was lost (error 256): nothing more was sent or asked, and the
    // operator is told.
    int StartOutput() override;
    // Converts the NC programs of the list into one native command file, one command per line.
    int ConvertToFile(QIODevice* file) override;
    int GetConvertProgress(int& fileNumber, int& fileCount, QString& name, int& percent) override;
    // 8 when the use lock is held by another program (the operator is told).
    int BeginConvert() override;
    int ConvertLine(const std::string& line, int wait) override;
    int FlushConvert() override;
    int SetZSpeedOverride(int on) override;
    int IsConvertError() override;
    // Ends a bulk write that has completed; the panel calls it every 10 ms.
    void ResetWriteEvent() override;
    int WriteState() const { return m_writeState; }

    // The callback given to the converter: acts on one command text of the machine object
    // that bound the converter last.
    static void ConverterCallback(const char* text);

    // Requests without a caller in the program.
    int Request63() override;
    int Request66(int flag) override;
    int Request67(int value) override;
    int Request34(int value) override;

    // The slot protocol. One request at most is outstanding; its exchange lock is held from
    // SendCommand until its reply has been collected. p1 and p2 are the two parameter bytes.
    int SendCommand(std::uint8_t code, std::uint8_t p1, std::uint8_t p2,
                    const std::uint8_t* payload, int length);
    // One look at the reply of the outstanding request; never waits. 0 at once when nothing
    // is outstanding, -1 (not done) once the machine is lost or closing.
    int ReadReply();
    // ReadReply until it gives something other than -1, pumping messages meanwhile; -1 when
    // the pump says stop or the machine is lost or closing.
    int WaitReply();
    // The blocking exchange of every operation but the periodic poll.
    int Transact(std::uint8_t code, std::uint8_t p1, std::uint8_t p2, const std::uint8_t* payload,
                 int length);
    // Transact with a payload of little-endian words.
    int TransactWords(std::uint8_t code, std::initializer_list<std::int32_t> words);
    // The non-blocking status exchange of the periodic poll.
    int StatusRequest();

    static int ModeCode(int coordSys);
    static int AxisMask(int flags);

    // The last reply of a code (empty for a code without a reply block).
    std::span<const std::uint8_t> Reply(std::uint8_t code) const { return m_replies.Get(code); }
    int PendingCode() const { return m_pendingCode; }
    // Lost, or closing outside the close's own exchanges: nothing is written or read any more.
    bool ClosedToExchanges() const;
    int PollAllowed() const { return m_pollAllowed; }
    int StopWaiting() const { return m_stopWaiting; }

    // Decodes the last status reply into the record and reacts to panel events and state
    // changes; 8 in update mode.
    int GetAnyInfo(MachineStatus* status);
    // Sends the settings' overrides and spindle speed again and reloads the user parameters.
    void MachineSetupAfterSearchOrigin();
    // Waits for the machine, each with fresh status queries and pumping; they end when the
    // machine is lost.
    int WaitUntilReady();
    // The same for the road of a job: a cancel, a stop or a lost machine ends it at once.
    int WaitReady(bool forJob);
    // The job was cancelled or stopped, or the machine lost.
    bool JobEnded() const override;
    // WaitReady for the job; false when the job ended.
    bool ReadyForJob();
    int WaitWhileMoving();
    int WaitWhileSkipping();

    // Records an error of the program's side (error 256: the machine is lost).
    void SetError(int code);
    // Records a firmware error word with the lines of its error detail.
    void SetFirmError(std::uint32_t code);
    // The first word of a fresh error detail; 8 in update mode.
    int FetchFirmError();

    // The parameter image. Reads decode the factory blocks FCT2PROF and FCT3PROF or the user
    // blocks USR3PROF, USR4PROF and USR5PROF into the decoded copy; 8 in update mode or when a
    // read failed (that block is then not current). Writes send the decoded copy; a block
    // that is not current is never written: 8.
    int ReadFactoryBlocks();
    int ReadUserBlocks();
    int WriteFactoryBlocks();
    int WriteUserBlocks();
    // The factory blocks as the machine holds them now, written back.
    int RewriteFactoryBlocks();
    // Bit 0 the factory blocks, bit 1 the user blocks, then both once more; then LoadAll.
    int ReloadParameters(int flags) override;
    // Settings to the decoded copy to the machine; 8, with nothing written, when a block to
    // write is not current.
    int SaveParamsToMachine(MachineParam* settings) override;
    // The decoded copy to the settings; the fields of a block that is not current stay as they
    // are (8).
    int LoadParamsToSettings(MachineParam* settings) override;
    int LoadBasePointsFromParams(MachineParam* settings) override;
    int SpindleCalibFromSettings(MachineParam* settings) override;
    int SpindleCalibToSettings(MachineParam* settings) override;
    int SaveAll(MachineParam* settings) override;
    int LoadAll(MachineParam* settings) override;
    int LoadStep75(MachineParam* settings) override;
    int SaveStep78(MachineParam* settings) override;
    int LoadStep79(MachineParam* settings) override;
    int HasWorkOffsets() override;
    int ClearParameters() override;
    // Reading (write 0) hands out the five raw blocks, 588 bytes and a 0 byte, only when every
    // block is current; writing (write 1) sends the caller's bytes. 1 done, 0 otherwise.
    int TransferParamImage(std::uint8_t* image, int& size, int write) override;
    int ReadErrorLog(int* words, int& entries, int& wordsPerEntry, int capacity) override;
    int ClearErrorLog() override;
    // Bit 31 of the USR3PROF flags word: the command set in force.
    void SetCommandSetFlag(int commandSet);
    const ParameterImage& Params() const { return m_params; }

private:
    // Lifecycle.
    bool BindConverter();
    int GetMachineVersion();
    void CheckOptionUnits();
    bool WaitSetupPhase(int state);
    int QueryWhenFree();
    // Waits the time while dispatching events; 0 when the machine was lost meanwhile.
    int WaitPumping(int milliseconds);
    // Status queries every 100 ms until the record no longer shows moving; ends when the
    // machine is lost.
    void WaitUntilStill();

    // Output.
    // The machine was lost during the output (recorded as a failed write); true also after a
    // failed write.
    bool OutputLost();
    // The output ended: lost, cancelled, stopped, or no longer running.
    bool OutputOver();
    // The job road's machine: the USB stream and the status reply.
    bool BeginJob(bool nc, int& result) override;
    int BeginConverter() override;
    void ConvertJobLine(const std::string& line) override;
    int FlushJobConverter() override;
    bool ConverterFailed() override;
    bool PumpBetweenLines() override;
    // Blocks of up to 4096 bytes, each cut after its last command end.
    void SendNativeFile(const QString& path) override;
    void FinishFile() override;
    void AbortJob() override;
    bool JobOver() override;
    bool MachineLost() override;
    int EndJob(bool nc) override;
    bool StopOnReadError(const CDataFileReader& reader, const QString& path);
    // Converts and sends what the converter's look-ahead holds; the result as ConvertLine's.
    int FlushConverter();
    int AfterConvert(int error, int wait);
    void OnConverterCommand(const char* text);
    void ResyncConverter(int coordSys);
    void SetConverterPosition(int coordSys);
    void ShowStopped(unsigned reasonId, unsigned type);

    // Bulk writes. WriteToMachine: 0 written, 1 failed (error 256 recorded, the job stops),
    // -1 the wait was ended (cancel or machine lost) while the write is still under way.
    int WriteToMachine(const char* data, std::uint32_t length);
    int WaitForWrite();
    // Stops the job and records error 256 once.
    int WriteFailed();
    // Tells the operator once per output that a write failed.
    void ReportWriteFailure();
    // Before the write record is used again or goes away: waits for a write still under way
    // and, when the machine does not take it in time, closes the device, which ends it; false
    // then (the write failed).
    bool SettlePendingWrite(bool pump);

    // A request of one word whose result the operation does not examine; 8 in update mode.
    int RequestWord(std::uint8_t code, std::int32_t word);
    // A request of little-endian words; true when its exchange completed.
    bool Sent(std::uint8_t code, std::initializer_list<std::int32_t> words = {});
    // A request of words as one operation: 8 in update mode or when the exchange failed.
    int SendOperation(std::uint8_t code, std::initializer_list<std::int32_t> words = {});
    // WaitWhileMoving; false when the machine was lost meanwhile.
    bool MotionEnded();
    // Reads the user blocks again and loads them into the settings.
    int Reload();
    // One request 14 in machine coordinates followed by the wait; false when it failed.
    bool MoveStep(const std::array<std::int32_t, 4>& counts);
    // Counts of a position in millimetres (A in degrees) in a coordinate system; nothing when
    // a value gives no count.
    std::optional<std::array<std::int32_t, 4>> PositionCounts(double x, double y, double z,
                                                              double a, int coordSys) const;
    // The X, Y, Z and A counts of the last status reply.
    std::array<std::int32_t, 4> ReplyCounts() const;
    // The Z offsets of the rotary unit and of the tool in the spindle, in millimetres.
    Triple MoveOffsets();
    // A tool-changer move of one request, with the waits and the reload around it.
    int ToolChange(std::uint8_t code, std::initializer_list<std::int32_t> words, int toolAfter);
    // The common end of a sensing request: the wait, the query and the sensor check.
    bool FinishSensing();
    bool ReadBlock(ParameterImage::Block block);
    bool WriteBlock(ParameterImage::Block block);
    // A 16-bit field of the image from a value in thousandths, held in range (logged).
    std::int16_t Thousandths16(double value, const char* field);
    int TransactSent(std::uint8_t code, std::uint8_t p1, std::uint8_t p2,
                     const std::uint8_t* payload, int length, bool& sent);
    // A wait's status queries: QueryForWait at once, RefreshForWait at the poll's pace.
    int QueryForWait();
    int RefreshForWait();
    // Pumps until the machine has stayed still for about a second or keepWaiting says no more;
    // afterPass runs after each pass's pause.
    void WaitUntilSettled(const std::function<bool()>& keepWaiting,
                          const std::function<bool()>& busy,
                          const std::function<void()>& afterPass);
    void DecodeFlags(std::uint32_t flags, MachineStatus& status);
    void DecodeFirmError(std::int32_t word, MachineStatus& status);
    void DecodePositions(const std::array<std::int32_t, 4>& counts, MachineStatus& status);
    void HandlePanelEvents(std::uint32_t events);

    QString m_printerName;
    CPortLock m_portLock;

    // Slot protocol.
    std::uint8_t m_pendingCode = 0;  // request whose reply is outstanding, 0 = none
    std::int64_t m_sentAtMs = 0;     // when its command block was written
    slot::ReplyBuffers m_replies;
    int m_pollAllowed = 1;          // 0 while a blocking exchange runs
    bool m_stopPolling = false;     // set when the connection closes: the poll asks nothing more
    bool m_closeExchanges = false;  // Finalize's own exchanges run: the closing machine still talks

    // Status.
    int m_pollCoordSys = kMachineCoordinates;  // display coordinate system of the poll
    int m_unitCoordSys = kMachineCoordinates;  // coordinate system of the scale below
    Triple m_scale{};                          // millimetres per count, X, Y, Z
    Triple m_displayStep{};                    // display step of X, Y, Z
    std::uint32_t m_statusFlags = 0;
    std::int32_t m_firmError = 0;
    std::array<double, 4> m_rawCounts{};
    std::array<std::int32_t, 6> m_unitOffsets{};  // rotary unit X, Y, Z in 0.001 mm, three more
    std::array<std::int32_t, 6> m_statusWords{};
    std::uint32_t m_eventWord = 0xFFFFFFFFu;  // announced by the next status request
    bool m_stockerModified = false;
    bool m_panelBusy = false;          // the panel itself moves the machine
    bool m_sensing = false;            // a sensing request runs
    bool m_cancelInProgress = false;   // a data skip comes from the program's own cancel
    std::int64_t m_waitQueryAtMs = 0;  // the last status query of a wait

    // Parameter image and tools.
    ParameterImage m_params;
    int m_imageTool = 0;     // the tool in the spindle as the parameter image reports it
    bool m_atcBusy = false;  // a tool operation runs

    // Errors: which firmware error rows this object has logged.
    std::array<int, kFirmErrorRows> m_firmErrorLogged{};

    // Lifecycle.
    QString m_bootVersion;
    QString m_mainVersion;
    bool m_finalized = false;
    int m_installedAxes = 15;  // X, Y, Z and A
    ConverterApi m_converter;

    // Output.
    JobRunner m_jobs{{m_cancel, m_outputRunning, m_outputHours, m_outputMinutes}};
    // The record of the bulk write; it stays the library's while a write is under way.
    std::unique_ptr<KestrixOverlapped> m_overlapped = std::make_unique<KestrixOverlapped>();
    int m_writeState = 0;  // kWritePending while a bulk write is under way
    // A write of this output failed: 1 until the operator was told, then 2. Nothing more is
    // sent.
    int m_writeFailed = 0;

    // Callback state. The converter's callback carries no pointer, so it reaches the object
    // that bound the converter last through a class-wide pointer, cleared when that object
    // goes.
    static CCG770* s_converterOwner;
    int m_lastPrefix = -1;  // prefix index of the last command seen
    int m_lastCoNumber = 0;
    int m_zSpeedOverride = 0;  // the program fixes the Z speed; the converter's are dropped
};

#endif
