#ifndef MACHINE_CCG770_H
#define MACHINE_CCG770_H

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

#include <QString>
#include <QStringList>

#include "devio/kestrix.h"
#include "machine/CCGBase.h"
#include "machine/CPortLock.h"
#include "machine/ConverterApi.h"
#include "machine/MachineErrors.h"
#include "machine/SlotProtocol.h"

// The real machine: talks to the KT-316 through the device library, by request/reply exchanges
// on slot 0 and by bulk writes of command text.
//
// Exchange steps return 0 = done, 1 = the exchange failed (a device call failed or no reply
// came in time), -1 = not done (busy, no reply yet, or told to stop). Every failed exchange
// records error 256 ("No Response"), after which every wait of this object ends.
class CCG770 : public CCGBase {
public:
    // How long a reply may take from the command block to its ready header.
    static constexpr int kReplyTimeoutMs = 2000;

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
    // 0 without dispatching once the machine is lost.
    int PumpMessages() override;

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

    // Spindle, overrides and job state.
    int SetSpindleSpeed(int rpm) override;
    int SetCutOverride(int percent) override;
    int SetMoveOverride(int percent) override;
    int SetSpindleOverride(int percent) override;
    int Pause() override;
    int StopJob() override;
    // Stops the motion and waits until it has stopped or the machine is lost.
    int StopMovement() override;
    int CancelOutput() override;

    // Job output: native files are streamed in blocks cut at a command end, NC programs go
    // line by line through the converter, whose commands the converter callback writes.
    int SetOutputFileList(const QStringList& files, int pauseBetweenFiles) override;
    int GetOutputFileList(QStringList& files) override;
    // 0 when the list was sent, cancelled or refused (the operator is told); 3 when a write
    // failed: the job stopped, error 256 is recorded and the operator told.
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
    // is outstanding or polling has stopped.
    int ReadReply();
    // ReadReply until it gives something other than -1, pumping messages meanwhile; -1 when
    // the pump says stop.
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
    int WaitWhileMoving();
    int WaitWhileSkipping();

    // Records an error of the program's side (error 256: the machine is lost).
    void SetError(int code);
    // Records a firmware error word with the lines of its error detail.
    void SetFirmError(std::uint32_t code);
    // The first word of a fresh error detail; 8 in update mode.
    int FetchFirmError();

    // Reads the parameter blocks into their reply buffers: the factory blocks FCT2PROF and
    // FCT3PROF, the user blocks USR3PROF, USR4PROF and USR5PROF.
    int ReadFactoryBlocks();
    int ReadUserBlocks();
    // Bit 0 the factory blocks, bit 1 the user blocks, then both once more; then LoadAll.
    int ReloadParameters(int flags) override;

private:
    // Lifecycle.
    bool BindConverter();
    int GetMachineVersion();
    void CheckOptionUnits();
    bool WaitSetupPhase(int state);
    // Waits the time while dispatching events; 0 when the machine was lost meanwhile.
    int WaitPumping(int milliseconds);
    // Status queries every 100 ms until the record no longer shows moving; ends when the
    // machine is lost.
    void WaitUntilStill();

    // Output.
    enum class FileStep { Send, Skip, EndOutput };
    FileStep AskBeforeFile(const QString& path);
    void FinishFile();
    int OutputNative(const QStringList& files);
    int OutputNC(const QStringList& files);
    int SendFiles(const QStringList& files, void (CCG770::*sendFile)(const QString&));
    void SendNativeFile(const QString& path);
    void ConvertNcFile(const QString& path);
    void ExportFiles(const QStringList& files);
    // Converts and sends what the converter's look-ahead holds; the result as ConvertLine's.
    int FlushConverter();
    int AfterConvert(int error, int wait);
    void UpdateOutputTime();
    void OnConverterCommand(const char* text);
    int ExportLine(const char* text);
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
    int TransactSent(std::uint8_t code, std::uint8_t p1, std::uint8_t p2,
                     const std::uint8_t* payload, int length, bool& sent);
    int RefreshForWait();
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
    int m_pollAllowed = 1;  // 0 while a blocking exchange runs
    int m_stopPolling = 0;  // set when the connection closes: no reply is read any more
    int m_stopWaiting = 0;  // set when the machine is lost: every wait ends

    // Status.
    int m_pollCoordSys = 10;  // display coordinate system of the poll
    int m_unitCoordSys = 10;  // coordinate system of the scale below
    Triple m_scale{};         // millimetres per count, X, Y, Z
    Triple m_displayStep{};   // display step of X, Y, Z
    std::uint32_t m_statusFlags = 0;
    std::int32_t m_firmError = 0;
    std::array<double, 4> m_rawCounts{};
    std::array<std::int32_t, 6> m_unitOffsets{};  // rotary unit X, Y, Z in 0.001 mm, three more
    std::array<std::int32_t, 6> m_statusWords{};
    std::uint32_t m_eventWord = 0xFFFFFFFFu;  // announced by the next status request
    int m_stockerModified = 0;
    int m_panelBusy = 0;         // the panel itself moves the machine
    int m_sensing = 0;           // a sensing request runs
    int m_cancelInProgress = 0;  // a data skip comes from the program's own cancel

    // Errors: which firmware error rows this object has logged.
    std::array<int, kFirmErrorRows> m_firmErrorLogged{};

    // Lifecycle.
    QString m_bootVersion;
    QString m_mainVersion;
    int m_finalized = 0;
    int m_installedAxes = 15;  // X, Y, Z and A
    ConverterApi m_converter;

    // Output.
    QStringList m_outputFiles;  // full paths
    int m_pauseBetweenFiles = 0;
    int m_fileIndex = 0;
    QString m_currentName;  // file name without folder, for the export's progress
    int m_percent = 0;
    std::int64_t m_startTimeS = 0;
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
    int m_exportMode = 0;  // commands go to the export file
    QIODevice* m_exportFile = nullptr;
    int m_exportFailed = 0;
    int m_lastPrefix = -1;  // prefix index of the last command seen
    int m_lastCoNumber = 0;
    int m_zSpeedOverride = 0;  // the program fixes the Z speed; the converter's are dropped
};

#endif
