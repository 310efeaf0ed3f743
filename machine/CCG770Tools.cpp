/*
 * Runs the tool changer and magazine cover by sending one slot command, waiting for the motion to
 * end and only then recording the result. Selecting and returning share ToolChange, while
 * ReleaseTool has its own sequence with a settling time and a status query after the unclamp.
 * m_atcBusy and m_panelBusy are raised around a tool exchange and dropped again on success and
 * failure alike. After a successful exchange Reload refreshes the settings from the machine's user
 * blocks.
 */
#include <QString>

#include "machine/CCG770.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "platform/MessageBoxCodes.h"

namespace {

constexpr int kReleaseSettleMs = 500;

}  // namespace

// The load runs even when the read has failed; of two failures the read's code is returned.
int CCG770::Reload() {
    const int read = ReadUserBlocks();
    const int loaded = LoadAll(m_settings);
    return read != 0 ? read : loaded;
}

// The flags and the tool are left as they were on a failure, and no wait runs on then.
int CCG770::ToolChange(std::uint8_t code, std::initializer_list<std::int32_t> words,
                       int toolAfter) {
    if (m_updateMode) {
        return kRefused;
    }
    SetSpindle(0);
    m_atcBusy = true;
    m_panelBusy = true;
    const bool done = Sent(code, words) && MotionEnded();
    if (done) {
        m_currentTool = toolAfter;
        Reload();
    }
    m_panelBusy = false;
    m_atcBusy = false;
    return done ? kDone : kRefused;
}

int CCG770::SelectTool(int stocker) {
    if (stocker < 1 || stocker > MachineParam::kStockers) {
        return kRefused;
    }
    return ToolChange(slot::kSelectTool, {stocker}, stocker);
}

int CCG770::ReturnTool(int) {
    // The command carries no words, so the argument has no effect; 0 is recorded as no tool held.
    return ToolChange(slot::kReturnTool, {}, 0);
}

int CCG770::ReturnCurrentTool() {
    return ReturnTool(m_currentTool);
}

int CCG770::ReleaseTool() {
    if (m_updateMode) {
        return kRefused;
    }
    SetSpindle(0);
    m_atcBusy = true;
    m_panelBusy = true;
    bool done = Sent(slot::kUnclampTool);
    if (done) {
        WaitUntilStill();
        // WaitsEnded comes first because a wait also returns when the machine is lost or closing,
        // which must not count as a release.
        done = !WaitsEnded() && WaitPumping(kReleaseSettleMs) &&
               QueryStatus(m_status, kMachineCoordinates) != 3;
    }
    m_panelBusy = false;
    if (done) {
        m_currentTool = 0;
        Reload();
    }
    m_atcBusy = false;
    return done ? kDone : kRefused;
}

int CCG770::GetCurrentTool() {
    return m_imageTool;
}

int CCG770::IsAtcBusy() {
    return m_atcBusy;
}

int CCG770::IsMagazineOpen() {
    return m_settings && m_status && m_settings->bUseATC == 1 &&
                   m_status->magazineCover == kCoverOpen
               ? 1
               : 0;
}

int CCG770::SetMagazineCover(int open) {
    m_panelBusy = true;
    const bool done = Sent(slot::kMagazineCover, {open == 1 ? 1 : 0}) && MotionEnded();
    m_panelBusy = false;
    return done ? kDone : kRefused;
}

int CCG770::SetStockerToolLength(int stockerBit, int value) {
    int stocker = 0;
    // Counting down lets the lowest set bit win: 6 marks stockers 2 and 3, and the pass for 2
    // overwrites the 3.
    for (int n = MachineParam::kStockers; n >= 1; --n) {
        if (stockerBit & (1 << (n - 1))) {
            stocker = n;
        }
    }
    if (stocker == 0) {
        return kRefused;
    }
    return SendOperation(slot::kStockerToolLength, {stocker, value});
}

int CCG770::AskSelectStocker(int stocker) {
    if (m_updateMode) {
        return kRefused;
    }
    MachineUi::Get().MessageBoxTextType(QString::asprintf("%d番のストッカを選択", stocker),
                                        platform::kMbOk);
    return kDone;
}

int CCG770::ClearToolComp(MachineParam* settings) {
    if (m_updateMode) {
        return kRefused;
    }
    if (settings) {
        for (ToolComp& comp : settings->toolComp) {
            comp.dCutter = 0.0;
        }
    }
    return kDone;
}
