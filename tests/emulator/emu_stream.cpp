#include "emu_stream.h"

#include <algorithm>
#include <cerrno>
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

// Looks for "!PS" in data, also where it starts in the text taken before. Runs on every write,
// so it allocates nothing: only the seam between the two can hold a match that neither holds.
void ScanForPause(Emulator& e, const Machine& m, const uint8_t* data, uint32_t length) {
    const std::string_view incoming(reinterpret_cast<const char*>(data), length);
    const size_t tail = std::min<size_t>(m.streamText.size(), kPause.size() - 1);
    char seam[2 * (kPause.size() - 1)];
    const size_t head = std::min<size_t>(length, kPause.size() - 1);
    std::copy_n(m.streamText.end() - static_cast<std::ptrdiff_t>(tail), tail, seam);
    std::copy_n(incoming.begin(), head, seam + tail);
    const std::string_view across(seam, tail + head);
    for (size_t at = across.find(kPause); at != std::string_view::npos;
         at = across.find(kPause, at + 1)) {
        if (at < tail)
            Violate(e, m, KT316EMU_VIOLATION_PAUSE_IN_STREAM, 0, length);
    }
    for (size_t at = incoming.find(kPause); at != std::string_view::npos;
         at = incoming.find(kPause, at + 1)) {
        Violate(e, m, KT316EMU_VIOLATION_PAUSE_IN_STREAM, 0, length);
    }
}

void Take(Machine& m, const uint8_t* data, size_t length) {
    m.streamText.append(reinterpret_cast<const char*>(data), length);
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
        Take(m, data, length);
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
    Take(m, w.data.data() + w.taken, n);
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
