#ifndef MACHINE_CCG770_H
#define MACHINE_CCG770_H

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include <QString>

#include "machine/CCGBase.h"
#include "machine/CPortLock.h"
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

    CCG770();
    ~CCG770() override;

    // Takes the printer's port locks and keeps the records.
    int Initialize(const QString& printerName, MachineProfile* profile, MachineParam* settings,
                   MachineStatus* status, CDevIoLib* devIo) override;
    int StopPolling() override;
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

    // Reads the user parameter blocks USR3PROF, USR4PROF and USR5PROF into their buffers.
    int ReadUserBlocks();

private:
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
};

#endif
