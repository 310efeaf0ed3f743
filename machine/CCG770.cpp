/*
 * Small calls on the machine object's own state: none starts a slot exchange itself.
 */
#include "machine/CCG770.h"

#include "machine/MachineStatus.h"
#include "platform/PumpMessages.h"

int CCG770::LockPort(int kind, int release) {
    return m_portLock.LockPort(kind, release);
}

int CCG770::PumpMessagesWhenDue() {
    if (WaitsEnded()) {
        return 0;
    }
    platform::PumpMessagesWhenDue();
    // Asked again because the events just dispatched may have ended the waits.
    return WaitsEnded() ? 0 : 1;
}

// Reading clears the mark, so a change is reported once.
int CCG770::TakeStockerModify() {
    const bool modified = m_stockerModified;
    m_stockerModified = false;
    return modified;
}

int CCG770::IsMovedExternally() {
    return m_status && m_status->moving && !m_panelBusy ? 1 : 0;
}

int CCG770::SetPanelBusy(int busy) {
    m_panelBusy = busy != 0;
    return 0;
}

int CCG770::SetStatusEvent(std::uint32_t word) {
    m_eventWord = word;
    return 0;
}

int CCG770::GetStatusWords(Triple& first, Triple& second) {
    for (std::size_t i = 0; i < 3; ++i) {
        first[i] = m_statusWords[i];
        // Words 0 to 2 go to first, 3 to 5 to second.
        second[i] = m_statusWords[i + 3];
    }
    return 0;
}
