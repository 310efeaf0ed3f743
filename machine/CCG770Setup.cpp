/*
 * Takes the controller through its set-up steps: waiting while it is setting up or skipping,
 * getting a held tool released, settling the command set and taking the resolution from the
 * profile. The waiting steps refresh the shared status record through QueryWhenFree and then judge
 * its state flags, so a flag is only as fresh as the last query that succeeded. Messages are
 * pumped between those queries to keep the windows alive. In update mode the waiting steps return
 * at once, while SetupMachine opens the firmware dialog and refuses.
 */
#include "machine/CCG770.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "machine/ProcessLogWriter.h"
#include "platform/Clock.h"

namespace {

constexpr int kStepMs = 100;
constexpr int kPumpSleepMs = 1;

// States of the machine the set-up steps wait on.
constexpr int kStateSettingUp = 1;
constexpr int kStateToolHeld = 3;
constexpr int kStateAsksCommandSet = 4;
constexpr int kStateSkipping = 8;

constexpr unsigned kSettingUpText = 6600;
constexpr unsigned kSkippingText = 6601;
constexpr int kInformationIcon = 4;

// Top byte of the USR3PROF flags word at 164; bit 31 of the word says NC code.
constexpr std::size_t kCommandSetByte = 164;
// Byte 164 holds bits 31 to 24 of the word, so bit 31 is 0x80 within it.
constexpr std::uint8_t kCommandSetNcBit = 0x80;

// States count from 1 and the array from 0, so state 4 reads stateFlags[3]. Without a record no
// state holds, which also ends the loops that wait for one to pass.
bool InState(const MachineStatus* status, int state) {
    return status && status->stateFlags[static_cast<std::size_t>(state - 1)] != 0;
}

void Log(const QString& line) {
    ProcessLogWriter::Get().WriteLog(line);
}

void LogRaw(const QString& text, bool withTime) {
    ProcessLogWriter::Get().WriteLogRaw(text, withTime);
}

}  // namespace

int CCG770::WaitPumping(int milliseconds) {
    platform::Clock& clock = platform::GetClock();
    const std::int64_t start = clock.NowMs();
    // Zero or a negative time returns 1 without pumping once. A 0 means pumping ended before the
    // time was up.
    while (clock.NowMs() - start < milliseconds) {
        if (!PumpMessages()) {
            return 0;
        }
        clock.SleepMs(kPumpSleepMs);
    }
    return 1;
}

// Another program holding the exchange lock makes a query give 8: not yet, so it is asked
// again, never taken for the end of the set-up. 0 once answered, 3 when the machine is lost.
int CCG770::QueryWhenFree() {
    if (!m_status) {
        return kRefused;
    }
    int r = QueryStatus(m_status, kMachineCoordinates);
    // If pumping ends while the lock is still held, kRefused goes back to the caller, and callers
    // that test for nonzero take it as a failure.
    while (r == kRefused && WaitPumping(kStepMs)) {
        r = QueryStatus(m_status, kMachineCoordinates);
    }
    return r;
}

int CCG770::WaitForSetup(CCGBase* machine) {
    if (m_updateMode) {
        return kDone;
    }
    QueryWhenFree();
    bool ok = true;
    if (InState(m_status, kStateSettingUp)) {
        MachineUi::Get().OpenWaitMessage(machine, kInformationIcon, kSettingUpText);
        ok = WaitSetupPhase(kStateSettingUp);
        MachineUi::Get().CloseWaitMessage();
    }
    // Tested on the record the first wait refreshed, so skipping that begins once setting up has
    // ended is still waited for.
    if (ok && InState(m_status, kStateSkipping)) {
        MachineUi::Get().OpenWaitMessage(machine, kInformationIcon, kSkippingText);
        ok = WaitSetupPhase(kStateSkipping);
        MachineUi::Get().CloseWaitMessage();
    }
    return ok ? kDone : kRefused;
}

// False when a status query fails before the state has passed.
bool CCG770::WaitSetupPhase(int state) {
    while (InState(m_status, state)) {
        WaitPumping(kStepMs);
        if (QueryWhenFree() != 0) {
            return false;
        }
    }
    return true;
}

int CCG770::CheckToolClamp(QObject* parent) {
    if (m_updateMode) {
        return kDone;
    }
    QueryWhenFree();
    bool ok = true;
    if (InState(m_status, kStateToolHeld)) {
        Log(QStringLiteral("CCG770::CheckToolClamp"));
        Log(QStringLiteral("\tTool holding"));
        const bool handyPanel = m_status->conditionBits[MachineStatus::kHandyPanelBit] != 0;
        if (handyPanel) {
            // The operator releases the tool on the handy panel; asked again while it is held.
            ok = false;
            while (MachineUi::Get().RunToolGrippedDialog(parent, this, true) == 1) {
                if (QueryWhenFree() != 0) {
                    break;
                }
                WaitPumping(kStepMs);
                if (QueryWhenFree() != 0) {
                    break;
                }
                // Only a fresh record without the held state counts as released. Closing the
                // dialog with another answer, or a failed query, leaves ok false.
                if (!InState(m_status, kStateToolHeld)) {
                    ok = true;
                    break;
                }
            }
        } else {
            // Without the handy panel, answer 1 is the operator's consent and the program opens
            // the clamp itself.
            ok = MachineUi::Get().RunToolGrippedDialog(parent, this, false) == 1;
            if (ok) {
                Log(QStringLiteral("\tTool unclamped"));
                UnclampTool();
            }
        }
    }
    Log(QStringLiteral("CCG770::CheckToolClamp:exit"));
    return ok ? kDone : kRefused;
}

int CCG770::UnclampTool() {
    Transact(slot::kUnclampTool, 0, 0, nullptr, 0);
    WaitUntilStill();
    return 0;
}

// A failed query leaves the record as it was, moving included: the loop ends on the lost
// machine instead.
void CCG770::WaitUntilStill() {
    // Sleeping before the query keeps the moving flag from being read straight after the command
    // was sent.
    do {
        platform::GetClock().SleepMs(kStepMs);
        if (QueryStatus(m_status, kMachineCoordinates) == kNoAnswer || WaitsEnded()) {
            return;
        }
    } while (m_status && m_status->moving);
}

int CCG770::SetupCommandSet(QObject* parent) {
    if (m_updateMode) {
        return kDone;
    }
    LogRaw(QStringLiteral("CCG770::SetupCommandSet"), true);
    QueryWhenFree();
    while (m_settings && InState(m_status, kStateAsksCommandSet)) {
        const int before = m_settings->dwCommandSet;
        bool aborted = false;
        MachineUi::Get().RunCommandSetDialog(parent, this, m_settings, aborted);
        if (aborted) {
            return kRefused;
        }
        if (m_settings->dwCommandSet != before) {
            std::uint8_t& flags = m_replies.Get(slot::kReadUsr3Prof)[kCommandSetByte];
            // Changes the top bit and keeps the other seven: 0x05 becomes 0x85 for command set 1,
            // and 0x85 goes back to 0x05 for any other value.
            flags = static_cast<std::uint8_t>(m_settings->dwCommandSet == 1
                                                  ? flags | kCommandSetNcBit
                                                  : flags & ~kCommandSetNcBit);
            SetCommandSetFlag(m_settings->dwCommandSet);
        }
        if (QueryWhenFree() != 0) {
            // Suppresses the notice below, since the machine has not confirmed the choice; the
            // step still ends with kDone.
            m_settings->bCurrentCommandDlg = 1;
            break;
        }
    }
    if (m_settings && m_settings->bCurrentCommandDlg == 0) {
        LogRaw(QStringLiteral(":Display current command set"), false);
        MachineUi::Get().RunCommandSetNotice(parent, m_settings);
    }
    LogRaw(QStringLiteral(":exit\r\n"), false);
    return kDone;
}

// The choice is sent only while the record shows the machine asking for it, and any nonzero value
// goes out as 1. The result is 0 even when nothing was sent.
int CCG770::SendCommandSet(int choice) {
    if (InState(m_status, kStateAsksCommandSet)) {
        TransactWords(slot::kCommandSet, {choice != 0 ? 1 : 0});
    }
    return 0;
}

// Without settings the caller's variable stays untouched and the result is still 0, so it needs a
// value beforehand.
int CCG770::GetCommandSet(int& commandSet) {
    if (m_settings) {
        commandSet = m_settings->dwCommandSet;
    }
    return 0;
}

int CCG770::SetupMachine(QObject* parent) {
    if (m_updateMode) {
        MachineUi::Get().RunFirmwareUpdateDialog(parent, this);
        return kRefused;
    }
    LogRaw(QStringLiteral("CCG770::SetupMachine"), true);
    if (m_profile) {
        m_scale = m_profile->vResoCC;
        m_displayStep = m_profile->vReso;
    }
    LogRaw(QStringLiteral(":exit\r\n"), false);
    return kDone;
}
