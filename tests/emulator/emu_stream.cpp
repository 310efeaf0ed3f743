#include "emu_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

#include "emu_overlapped.h"

namespace kt316emu {
namespace {

constexpr std::string_view kPause = "!PS";

// The boot loader takes firmware as it comes, and a machine skipping data after a cancel
// swallows it.
bool TakesAtOnce(const Machine& m) {
    return m.mode == KT316EMU_MODE_UPDATE || m.state == kStateSkipping;
}

size_t Room(const Machine& m) {
    if (TakesAtOnce(m))
        return std::numeric_limits<size_t>::max();
    return m.streamCapacity > m.streamHeld ? m.streamCapacity - m.streamHeld : 0;
}

// What a stream text keeps while the transcript is off: enough for a pause command to be seen
// where it starts before a write.
constexpr size_t kKeptTail = kPause.size() - 1;

bool PauseAt(const char* text) {
    return std::equal(kPause.begin(), kPause.end(), text);
}

// Looks for "!PS" in data, also where it starts in the text taken before. Runs on every write,
// so it allocates nothing: only the seam between the two can hold a match that neither holds.
void ScanForPause(Emulator& e, const Machine& m, const uint8_t* data, uint32_t length) {
    const char* incoming = reinterpret_cast<const char*>(data);
    const size_t tail = std::min(m.streamText.size(), kKeptTail);
    const char* before = m.streamText.data() + m.streamText.size() - tail;
    // Character i of the last tail bytes taken followed by the write.
    const auto seam = [&](size_t i) { return i < tail ? before[i] : incoming[i - tail]; };
    for (size_t at = 0; at < tail && at + kPause.size() <= tail + length; ++at) {
        size_t i = 0;
        while (i < kPause.size() && seam(at + i) == kPause[i])
            ++i;
        if (i == kPause.size())
            Violate(e, m, KT316EMU_VIOLATION_PAUSE_IN_STREAM, 0, length);
    }
    // Command text holds few "P"s, so the search runs on them rather than on every "!".
    if (length < kPause.size())
        return;
    const char* const last = incoming + length - 1;
    for (const char* p = incoming + 1; p < last;) {
        p = static_cast<const char*>(std::memchr(p, kPause[1], static_cast<size_t>(last - p)));
        if (p == nullptr)
            break;
        if (PauseAt(p - 1))
            Violate(e, m, KT316EMU_VIOLATION_PAUSE_IN_STREAM, 0, length);
        ++p;
    }
}

void Take(const Emulator& e, Machine& m, const uint8_t* data, size_t length) {
    const char* text = reinterpret_cast<const char*>(data);
    if (e.transcript) {
        m.streamText.append(text, length);
    } else if (length >= kKeptTail) {
        m.streamText.assign(text + length - kKeptTail, kKeptTail);
    } else {
        m.streamText.append(text, length);
        m.streamText.erase(0, m.streamText.size() - std::min(m.streamText.size(), kKeptTail));
    }
    if (!TakesAtOnce(m))
        m.streamHeld += static_cast<uint32_t>(length);
}

void Finish(Emulator& e, Machine& m, bool ok, int32_t error) {
    std::shared_ptr<PendingWrite> w = std::move(m.pending);
    w->done = true;
    w->ok = ok;
    w->error = error;
    FinishRecord(w->record, ok, static_cast<uint32_t>(w->taken), error);
    e.writeMoved.notify_all();
}

}  // namespace

int32_t StreamWrite(Emulator& e, std::unique_lock<std::mutex>& lock, Machine& m,
                    const uint8_t* data, uint32_t length, uint32_t* written, KestrixOverlapped* o) {
    if (written != nullptr)
        *written = 0;
    int32_t error = 0;
    if (m.writeFailure) {
        error = EIO;
    } else if (m.pending) {
        Violate(e, m, KT316EMU_VIOLATION_WRITE_WHILE_PENDING, 0, length);
        error = EBUSY;
    }
    if (error != 0) {
        FinishRecord(o, false, 0, error);
        errno = error;
        return 0;
    }
    ScanForPause(e, m, data, length);
    if (!m.writePendingForever && Room(m) >= length) {
        // The machine takes it all at once: no write is left pending.
        Take(e, m, data, length);
        if (written != nullptr)
            *written = length;
        FinishRecord(o, true, length, 0);
        return 1;
    }
    auto w = std::make_shared<PendingWrite>();
    w->data.assign(data, data + length);
    m.pending = w;
    MovePendingWrite(e, m);
    if (!w->done && o != nullptr && e.openOverlapped) {
        w->record = o;
        MarkRecordPending(o);
        return 0;
    }
    e.writeMoved.wait(lock, [&w] { return w->done; });
    if (written != nullptr)
        *written = static_cast<uint32_t>(w->taken);
    FinishRecord(o, w->ok, static_cast<uint32_t>(w->taken), w->error);
    if (!w->ok)
        errno = w->error;
    return w->ok ? 1 : 0;
}

void DrainStream(Emulator& e, Machine& m, uint32_t bytes) {
    m.streamHeld -= std::min(bytes, m.streamHeld);
    MovePendingWrite(e, m);
}

void DiscardStream(Emulator& e, Machine& m) {
    m.streamHeld = 0;
    MovePendingWrite(e, m);
}

void MovePendingWrite(Emulator& e, Machine& m) {
    if (!m.pending || m.writePendingForever)
        return;
    PendingWrite& w = *m.pending;
    const size_t n = std::min(Room(m), w.data.size() - w.taken);
    Take(e, m, w.data.data() + w.taken, n);
    w.taken += n;
    if (w.taken == w.data.size())
        Finish(e, m, true, 0);
}

void FailPendingWrite(Emulator& e, Machine& m, int32_t error) {
    if (m.pending)
        Finish(e, m, false, error);
}

void CloseDevice(Emulator& e) {
    if (e.open != nullptr)
        FailPendingWrite(e, *e.open, ECANCELED);
    e.open = nullptr;
    e.openGone = false;
}

}  // namespace kt316emu
