// The control interface of kt316emu.h.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "emu_faults.h"
#include "emu_operations.h"
#include "emu_state.h"
#include "emu_status.h"
#include "emu_stream.h"
#include "kt316emu.h"

using namespace kt316emu;

namespace {

// This is offset 296 in the whole parameter image, not an offset within USR3PROF.
constexpr size_t kMachineIdByte = 152 + 144;  // USR3PROF byte 144
// The id is stored with 64 added and must then fit a signed byte, so ids from -192 to 63 are
// accepted. Id 0 is stored as 64.
constexpr int32_t kMachineIdBias = 64;
constexpr uint32_t kLowestState = 1;
constexpr uint32_t kHighestState = 10;

// Runs f on the named machine under the lock; 0 for an unknown printer.
template <typename F>
int32_t WithMachine(const char* name, F f) {
    // The result of f becomes the result of the call, so a setter's lambda returns 1 to report
    // success. The lock is held until f has returned, which keeps the lookup and the change in one
    // step.
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    Machine* m = FindMachine(e, name);
    if (m == nullptr)
        return 0;
    return f(e, *m);
}

// The member pointer selects which of the emulator's record lists to count, so calls, requests and
// violations share this code.
template <typename Record>
size_t CountOf(std::deque<Record> Emulator::*list) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    return (e.*list).size();
}

// Record index of a list, converted into out; 0 when there is none.
template <typename Record, typename Out, typename Convert>
int32_t RecordAt(std::deque<Record> Emulator::*list, size_t index, Out* out, Convert convert) {
    // The converted record may hold pointers into the stored one. They outlive the lock but not
    // the record, so a caller must be done with them before kt316emu_clear_records or
    // kt316emu_reset.
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    if (out == nullptr || index >= (e.*list).size())
        return 0;
    *out = convert((e.*list)[index]);
    return 1;
}

// The caller must hold the lock. Only what was recorded goes: machines keep their state,
// parameters and faults, and the count of bytes held in a stream is not changed along with its
// text.
void ClearRecords(Emulator& e) {
    e.calls.clear();
    e.violations.clear();
    e.requests.clear();
    for (Machine& m : e.machines)
        m.streamText.clear();
}

}  // namespace

extern "C" {

KT316EMU_API void kt316emu_reset(void) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    // The device is closed while the machines still exist; they are removed further down.
    CloseDevice(e);
    ClearRecords(e);
    e.machines.clear();
    e.timeSource = nullptr;
    e.transcript = true;
}

// Unlike kt316emu_reset, this keeps the machines and the open device, so a test can call it
// between steps to look at the records of the next step alone.
KT316EMU_API void kt316emu_clear_records(void) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    ClearRecords(e);
}

KT316EMU_API void kt316emu_set_transcript(int32_t on) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    e.transcript = on != 0;
}

// Returns 0 without adding anything for a null name, an id that does not fit its byte, an unknown
// mode or a name already in use.
KT316EMU_API int32_t kt316emu_add_printer(const char* printer_name, int32_t machine_id,
                                          int32_t mode) {
    const int32_t idByte = machine_id + kMachineIdBias;
    if (printer_name == nullptr || idByte < -128 || idByte > 127)
        return 0;
    if (mode != KT316EMU_MODE_NORMAL && mode != KT316EMU_MODE_UPDATE)
        return 0;
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    // The check for a duplicate and the insertion happen under one lock, so two callers cannot
    // both add the same name.
    if (FindMachine(e, printer_name) != nullptr)
        return 0;
    Machine& m = e.machines.emplace_back();
    m.name = printer_name;
    m.mode = mode;
    m.ports[0] = KT316EMU_DEFAULT_PORT0;
    m.ports[1] = KT316EMU_DEFAULT_PORT1;
    m.ports[4] = KT316EMU_DEFAULT_PORT4;
    // A negative value is stored as its two's complement byte: id -65 gives -1, which is stored as
    // 255.
    m.params[kMachineIdByte] = static_cast<uint8_t>(idByte);
    // The copy is taken after the id byte is written, so the initial image carries the machine id
    // too.
    m.initialParams = m.params;
    return 1;
}

KT316EMU_API int32_t kt316emu_set_state(const char* printer_name, uint32_t state) {
    if (state < kLowestState || state > kHighestState)
        return 0;
    return WithMachine(printer_name, [state](Emulator&, Machine& m) {
        m.state = state;
        // Setting a state by hand also ends any skipping left over from a cancel.
        m.skipAfterCancel = false;
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_set_condition_bits(const char* printer_name, uint32_t bits) {
    return WithMachine(printer_name, [bits](Emulator&, Machine& m) {
        // The whole word is replaced, so bits missing from the argument are cleared, unlike the
        // panel events, which accumulate.
        m.conditionBits = bits;
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_set_position(const char* printer_name, const int32_t counts[4]) {
    if (counts == nullptr)
        return 0;
    return WithMachine(printer_name, [counts](Emulator&, Machine& m) {
        // The move is stopped before the position is overwritten, so that the new counts are not
        // set in the middle of a move.
        StopMove(m);
        std::copy_n(counts, m.position.size(), m.position.begin());
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_get_position(const char* printer_name, int32_t counts[4]) {
    if (counts == nullptr)
        return 0;
    return WithMachine(printer_name, [counts](Emulator&, Machine& m) {
        std::copy(m.position.begin(), m.position.end(), counts);
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_set_port_word(const char* printer_name, uint32_t index,
                                            uint16_t value) {
    if (index >= kPortWords)
        return 0;
    return WithMachine(printer_name, [index, value](Emulator&, Machine& m) {
        m.ports[index] = value;
        return 1;
    });
}

// Sets the error word, its details and the stocker together, and keeps the machine state in step.
// A nonzero word puts the machine in the error state. A zero word brings it back to ready only if
// it was in the error state; any other state is left alone.
KT316EMU_API int32_t kt316emu_set_firm_error(const char* printer_name, int32_t word,
                                             const int32_t detail[6], int16_t stocker) {
    return WithMachine(printer_name, [=](Emulator&, Machine& m) {
        m.firmError = word;
        // Old details are zeroed first, so a null detail leaves zeros and not the values of an
        // earlier error.
        m.errorDetail = {};
        if (detail != nullptr)
            std::copy_n(detail, m.errorDetail.size(), m.errorDetail.begin());
        m.stocker = stocker;
        if (word != 0) {
            m.state = kStateError;
        } else if (m.state == kStateError) {
            m.state = kStateReady;
        }
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_set_command_set(const char* printer_name, int32_t nc) {
    return WithMachine(printer_name, [nc](Emulator&, Machine& m) {
        // Only the value 1 selects the NC flag; any other number, such as 2 or -1, clears it.
        SetCommandSetFlag(m, nc == 1);
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_set_unit_offsets(const char* printer_name, const int32_t offsets[3]) {
    if (offsets == nullptr)
        return 0;
    return WithMachine(printer_name, [offsets](Emulator&, Machine& m) {
        std::copy_n(offsets, m.unitOffsets.size(), m.unitOffsets.begin());
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_add_panel_events(const char* printer_name, uint32_t events) {
    return WithMachine(printer_name, [events](Emulator&, Machine& m) {
        // Events are added to those already pending: 1 followed by 4 leaves 5.
        m.panelEvents |= events;
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_set_timing(const char* printer_name, uint32_t busy_reads,
                                         uint32_t motion_steps, uint32_t skip_steps) {
    // Busy reads and skip steps may be zero, but a move needs at least one step.
    if (motion_steps == 0)
        return 0;
    return WithMachine(printer_name, [=](Emulator&, Machine& m) {
        m.busyReads = busy_reads;
        m.motionSteps = motion_steps;
        m.skipSteps = skip_steps;
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_set_work_time(const char* printer_name, uint8_t code,
                                            uint32_t milliseconds) {
    return WithMachine(printer_name, [=](Emulator&, Machine& m) {
        m.workTimeMs[code] = milliseconds;
        return 1;
    });
}

KT316EMU_API void kt316emu_set_time_source(Kt316EmuTimeSource now_ms) {
    Emulator& e = Emu();
    std::lock_guard lock(e.mutex);
    // Passing null puts back the setting that kt316emu_reset leaves.
    e.timeSource = now_ms;
}

KT316EMU_API int32_t kt316emu_set_stream(const char* printer_name, uint32_t capacity,
                                         uint32_t drain) {
    if (capacity == 0)
        return 0;
    return WithMachine(printer_name, [=](Emulator& e, Machine& m) {
        m.streamCapacity = capacity;
        m.streamDrain = drain;
        // The new capacity may make room for a write that was waiting, so it is tried again at
        // once and does not wait for the next drain.
        MovePendingWrite(e, m);
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_drain_stream(const char* printer_name, uint32_t bytes) {
    return WithMachine(printer_name, [bytes](Emulator& e, Machine& m) {
        DrainStream(e, m, bytes);
        return 1;
    });
}

// The result is 0 both for an unknown printer and for an empty stream, so it cannot tell the two
// apart.
KT316EMU_API uint32_t kt316emu_stream_held(const char* printer_name) {
    uint32_t held = 0;
    WithMachine(printer_name, [&held](Emulator&, Machine& m) {
        held = m.streamHeld;
        return 1;
    });
    return held;
}

// Returns the full length of the text even when less is copied: with 10 characters and a capacity
// of 4, 4 are copied and 10 is returned. A null buffer therefore asks for the size. No terminating
// zero is written.
KT316EMU_API size_t kt316emu_stream_text(const char* printer_name, char* buffer, size_t capacity) {
    size_t length = 0;
    WithMachine(printer_name, [&](Emulator&, Machine& m) {
        length = m.streamText.size();
        if (buffer != nullptr)
            m.streamText.copy(buffer, std::min(capacity, length));
        return 1;
    });
    return length;
}

// Replaces the whole image, including the machine id byte, but not the initial copy made when the
// printer was added. The array bound in the signature is not enforced by the language, so the
// caller must supply the full size.
KT316EMU_API int32_t kt316emu_set_param_image(const char* printer_name, const uint8_t image[588]) {
    if (image == nullptr)
        return 0;
    return WithMachine(printer_name, [image](Emulator&, Machine& m) {
        std::copy_n(image, m.params.size(), m.params.begin());
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_get_param_image(const char* printer_name, uint8_t image[588]) {
    if (image == nullptr)
        return 0;
    return WithMachine(printer_name, [image](Emulator&, Machine& m) {
        std::copy(m.params.begin(), m.params.end(), image);
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_set_error_log(const char* printer_name, const uint8_t log[164]) {
    if (log == nullptr)
        return 0;
    return WithMachine(printer_name, [log](Emulator&, Machine& m) {
        std::copy_n(log, m.errorLog.size(), m.errorLog.begin());
        return 1;
    });
}

KT316EMU_API int32_t kt316emu_get_error_log(const char* printer_name, uint8_t log[164]) {
    if (log == nullptr)
        return 0;
    return WithMachine(printer_name, [log](Emulator&, Machine& m) {
        std::copy(m.errorLog.begin(), m.errorLog.end(), log);
        return 1;
    });
}

// The result of SetFault is passed on, so 0 can come from there as well as from an unknown
// printer.
KT316EMU_API int32_t kt316emu_set_fault(const char* printer_name, int32_t fault, uint32_t arg) {
    return WithMachine(printer_name,
                       [=](Emulator&, Machine& m) { return SetFault(m, fault, arg); });
}

KT316EMU_API int32_t kt316emu_clear_faults(const char* printer_name) {
    return WithMachine(printer_name, [](Emulator& e, Machine& m) {
        ClearFaults(e, m);
        return 1;
    });
}

KT316EMU_API size_t kt316emu_call_count(void) {
    return CountOf(&Emulator::calls);
}

KT316EMU_API int32_t kt316emu_call(size_t index, Kt316EmuCall* out) {
    return RecordAt(&Emulator::calls, index, out, [](const CallRecord& r) {
        // The data and printer pointers refer to the stored record; nothing is copied for the
        // caller. The data is counted separately from the length field.
        return Kt316EmuCall{r.call,
                            r.result,
                            r.request,
                            r.value,
                            r.length,
                            r.data.data(),
                            static_cast<uint32_t>(r.data.size()),
                            r.printer.c_str()};
    });
}

KT316EMU_API size_t kt316emu_request_count(void) {
    return CountOf(&Emulator::requests);
}

KT316EMU_API int32_t kt316emu_request(size_t index, Kt316EmuRequest* out) {
    return RecordAt(&Emulator::requests, index, out, [](const RequestRecord& r) {
        return Kt316EmuRequest{r.code, r.payload.data(), static_cast<uint32_t>(r.payload.size()),
                               r.printer.c_str()};
    });
}

KT316EMU_API size_t kt316emu_violation_count(void) {
    return CountOf(&Emulator::violations);
}

KT316EMU_API int32_t kt316emu_violation(size_t index, Kt316EmuViolation* out) {
    return RecordAt(&Emulator::violations, index, out, [](const ViolationRecord& r) {
        // Only the printer name is a pointer into the record here; the other fields are copied by
        // value.
        return Kt316EmuViolation{r.kind, r.code, r.length, r.call, r.printer.c_str()};
    });
}

}  // extern "C"
