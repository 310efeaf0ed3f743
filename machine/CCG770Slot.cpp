#include <algorithm>
#include <array>

#include "machine/ByteAccess.h"
#include "machine/CCG770.h"
#include "machine/CDevIoLib.h"
#include "machine/MachineCodes.h"
#include "platform/Clock.h"

namespace {

// Pause between two looks at the reply header of a waited-for request.
constexpr int kReplyPollSleepMs = 1;

}  // namespace

int CCG770::ModeCode(int coordSys) {
    if (coordSys == kNativeCoordinates) {
        return 1;
    }
    if (coordSys == kCommonOffset) {
        return 8;
    }
    if (coordSys >= kFirstWorkOffset && coordSys <= kLastWorkOffset) {
        return coordSys - 1;
    }
    return 0;
}

int CCG770::AxisMask(int flags) {
    return flags & 0xF;
}

// The one gate to the device: a lost machine gets nothing more, not even from the close, and a
// closing machine nothing but the close's own exchanges.
bool CCG770::ClosedToExchanges() const {
    return m_stopWaiting || (m_closing && !m_closeExchanges);
}

int CCG770::SendCommand(std::uint8_t code, std::uint8_t p1, std::uint8_t p2,
                        const std::uint8_t* payload, int length) {
    if (m_pendingCode != 0 || length > slot::kMaxPayload || ClosedToExchanges()) {
        return -1;
    }
    if (!m_portLock.WaitCom(CPortLock::kExchangeWaitMs)) {
        return -1;
    }
    const int payloadLength = length > 0 ? length : 0;
    std::uint8_t block[slot::kBlockHeaderSize + slot::kMaxPayload] = {0x00, 0x00, p1, p2};
    for (int i = 0; i < payloadLength; ++i) {
        block[slot::kBlockHeaderSize + i] = payload[i];
    }
    const std::uint8_t command[slot::kBlockHeaderSize] = {code, 0x00, p1, p2};
    const bool written =
        m_devIo &&
        m_devIo->WriteSlotData(
            block, slot::kSlot, slot::kBlockValue,
            static_cast<std::uint32_t>(slot::kBlockHeaderSize + payloadLength)) &&
        m_devIo->WriteSlotData(command, slot::kSlot, slot::kBlockValue, sizeof command);
    if (!written) {
        // No request is outstanding, so nothing will give the lock back later.
        m_portLock.ReleaseCom();
        return 1;
    }
    m_pendingCode = code;
    m_sentAtMs = platform::GetClock().NowMs();
    return 0;
}

// A failed read keeps the request outstanding (and its lock), so a later look reads again;
// a request only closes once its reply has been read. A lost or closing machine reads nothing:
// what was asked is not done, so no caller takes the buffer's earlier reply for a fresh one.
int CCG770::ReadReply() {
    if (ClosedToExchanges()) {
        return -1;
    }
    if (m_pendingCode == 0) {
        return 0;
    }
    std::uint8_t header[slot::kReplyHeaderSize] = {};
    if (!m_devIo || !m_devIo->ReadSlotData(header, slot::kSlot, slot::kBlockValue, sizeof header)) {
        return 1;
    }
    // A short header carries no ready byte: the reply is not there yet.
    if (m_devIo->LastSlotReadCount() < sizeof header || header[0] != 0x00) {
        const bool late =
            platform::GetClock().NowMs() - m_sentAtMs >= slot::ReplyTimeoutMs(m_pendingCode);
        return late ? 1 : -1;
    }
    // The buffer keeps the previous reply until a whole new one has come: a short read would
    // mix the two.
    const std::span<std::uint8_t> reply = m_replies.Get(m_pendingCode);
    if (!reply.empty()) {
        std::array<std::uint8_t, slot::kMaxReplySize> read{};
        if (!m_devIo->ReadSlotData(read.data(), slot::kSlot, slot::kReplyValue,
                                   static_cast<std::uint32_t>(reply.size())) ||
            m_devIo->LastSlotReadCount() < reply.size()) {
            return 1;
        }
        std::copy_n(read.begin(), reply.size(), reply.begin());
    }
    m_pendingCode = 0;
    m_portLock.ReleaseCom();
    return 0;
}

// The close's own exchanges wait without dispatching: nothing that would run in them may use
// the closing machine. The reply's time-out bounds them.
int CCG770::WaitReply() {
    if (ClosedToExchanges()) {
        return -1;
    }
    int r = ReadReply();
    while (r == -1) {
        // The header is looked at every millisecond; the panel is serviced every few.
        if (!m_closeExchanges && PumpMessagesWhenDue() == 0) {
            return -1;
        }
        platform::GetClock().SleepMs(kReplyPollSleepMs);
        r = ReadReply();
    }
    return r;
}

int CCG770::Transact(std::uint8_t code, std::uint8_t p1, std::uint8_t p2,
                     const std::uint8_t* payload, int length) {
    bool sent = false;
    return TransactSent(code, p1, p2, payload, length, sent);
}

// sent tells whether the machine took the request.
int CCG770::TransactSent(std::uint8_t code, std::uint8_t p1, std::uint8_t p2,
                         const std::uint8_t* payload, int length, bool& sent) {
    sent = false;
    const int pollAllowed = m_pollAllowed;
    m_pollAllowed = 0;
    // First collect a reply still outstanding, for instance the poll's.
    int r = WaitReply();
    if (r == 0) {
        r = SendCommand(code, p1, p2, payload, length);
        sent = r == 0;
        if (sent) {
            r = WaitReply();
        }
    }
    m_pollAllowed = pollAllowed;
    if (r == 1) {
        SetError(kErrorNoResponse);
    }
    return r;
}

int CCG770::TransactWords(std::uint8_t code, std::initializer_list<std::int32_t> words) {
    if (words.size() * 4 > slot::kMaxPayload) {
        return -1;
    }
    std::uint8_t payload[slot::kMaxPayload] = {};
    std::size_t length = 0;
    for (const std::int32_t word : words) {
        WriteLE32(payload, length, static_cast<std::uint32_t>(word));
    }
    return Transact(code, 0, 0, payload, static_cast<int>(length));
}

int CCG770::Request63() {
    if (m_updateMode) {
        return kRefused;
    }
    Transact(slot::kRequest63, 0, 0, nullptr, 0);
    return kDone;
}

int CCG770::Request66(int flag) {
    if (m_updateMode) {
        return kRefused;
    }
    TransactWords(slot::kRequest66, {flag == 1 ? 1 : 0});
    std::size_t at = 0;
    return static_cast<int>(ReadLE32(Reply(slot::kRequest66).data(), at));
}

int CCG770::RequestWord(std::uint8_t code, std::int32_t word) {
    if (m_updateMode) {
        return kRefused;
    }
    TransactWords(code, {word});
    return kDone;
}

int CCG770::Request67(int value) {
    return RequestWord(slot::kRequest67, value);
}

int CCG770::Request34(int value) {
    if (!m_updateMode) {
        TransactWords(slot::kRequest34, {value});
    }
    return 0;
}
