/*
 * Maps each request code to its payload size, reply size and handler, and implements status, job
 * control, motion, overrides and block transfers. The slot code finds a row with FindRequest and
 * calls its handler with a reply buffer zeroed to the row's reply size. Handlers write there
 * without a length check, so the reply size must cover what the handler writes.
 */
#include "emu_requests.h"

#include <algorithm>
#include <cstring>

#include "emu_bytes.h"
#include "emu_operations.h"
#include "emu_status.h"
#include "emu_stream.h"

namespace kt316emu {
namespace {

constexpr uint32_t kStateAsksCommandSet = 4;

// The five parameter blocks: read and write code, place in the image, size.
struct ParamBlock {
    uint8_t readCode;
    uint8_t writeCode;
    uint16_t offset;
    uint16_t size;
};
// The blocks adjoin without gaps, each offset being the previous offset plus size, and the last
// ends at 564 + 24 = 588, the size of the image.
constexpr ParamBlock kParamBlocks[] = {
    {41, 42, 0, 152},    // FCT2PROF
    {43, 44, 152, 168},  // USR3PROF
    {45, 46, 320, 184},  // USR4PROF
    {47, 48, 504, 60},   // USR5PROF
    {70, 71, 564, 24},   // FCT3PROF
};

const ParamBlock& BlockOf(uint8_t code) {
    // The result is used without an end check, so every table row with ReadParamBlock or
    // WriteParamBlock needs its code in kParamBlocks.
    return *std::find_if(
        std::begin(kParamBlocks), std::end(kParamBlocks),
        [code](const ParamBlock& b) { return b.readCode == code || b.writeCode == code; });
}

void Status(Emulator& e, Machine& m, const Request& r, uint8_t* reply) {
    const uint32_t modeCode = r.payload.empty() ? 0 : r.payload[0];
    // Advances first, so the reply shows the state after this poll. The panel events are cleared
    // only once the reply has been built.
    AdvanceOnStatus(e, m);
    EncodeStatusReply(m, modeCode, reply);
    m.panelEvents = 0;
}

void ClearError(Emulator&, Machine& m, const Request&, uint8_t*) {
    m.firmError = 0;
    m.errorDetail = {};
    // Leaves other states alone, so clearing an error does not cut a skip short.
    if (m.state == kStateError)
        m.state = kStateReady;
}

void CommandSet(Emulator&, Machine& m, const Request& r, uint8_t*) {
    // Only the value 1 sets the flag; any other clears it.
    SetCommandSetFlag(m, r.Word(0) == 1);
    if (m.state == kStateAsksCommandSet)
        m.state = kStateReady;
}

// The return to the work (request 13) goes back to where the job was paused.
void Pause(Emulator&, Machine& m, const Request&, uint8_t*) {
    m.paused = true;
    m.workPosition = m.position;
}

void Resume(Emulator&, Machine& m, const Request&, uint8_t*) {
    m.paused = false;
}

// The machine skips the rest of the job: it stops, drops the held text and swallows what
// still comes until the skip is over.
void Cancel(Emulator& e, Machine& m, const Request&, uint8_t*) {
    StopMove(m);
    m.paused = false;
    // A second cancel during the skip must not save the skipping state itself, or the state to go
    // back to would be lost.
    if (m.state != kStateSkipping)
        m.stateAfterSkip = m.state;
    m.state = kStateSkipping;
    m.skipAfterCancel = true;
    // Reloaded on each cancel, so a repeated one starts the count again.
    m.skipLeft = m.skipSteps;
    DiscardStream(e, m);
}

void SpindleOverride(Emulator&, Machine& m, const Request& r, uint8_t*) {
    m.spindleOverride = static_cast<uint16_t>(r.Word(0));
}

void MoveOverride(Emulator&, Machine& m, const Request& r, uint8_t*) {
    m.moveOverride = static_cast<uint16_t>(r.Word(0));
}

void CutOverride(Emulator&, Machine& m, const Request& r, uint8_t*) {
    m.cutOverride = static_cast<uint16_t>(r.Word(0));
}

// Function 0 stops, 2 sets the speed, 1 runs at the speed.
void Spindle(Emulator&, Machine& m, const Request& r, uint8_t*) {
    switch (r.Word(0)) {
        case 0:
            m.spindleRunning = false;
            m.spindleSpeed = 0;
            break;
        case 1:
            m.spindleSpeed = r.Word(1);
            m.spindleRunning = true;
            break;
        // Leaves spindleRunning alone: a running spindle changes speed, a stopped one stays
        // stopped.
        case 2:
            m.spindleSpeed = r.Word(1);
            break;
        default:
            break;
    }
}

Counts TargetWords(const Request& r) {
    return {r.Word(0), r.Word(1), r.Word(2), r.Word(3)};
}

void Move(Emulator&, Machine& m, const Request& r, uint8_t*) {
    const uint32_t modeCode = static_cast<uint32_t>(r.Word(5)) & 0xFF;
    const Counts target = ToMachine(m, modeCode, TargetWords(r));
    // The target is converted before an origin is taken from it, so the move itself still uses the
    // origins in force when the request came. Doing it the other way round would shift the target.
    TakeNextCoordinate(m, target);
    StartMove(m, target, r.Word(4));
}

void Jog(Emulator&, Machine& m, const Request& r, uint8_t*) {
    // The words are used as machine counts, without the conversion by mode that Move applies.
    TakeNextCoordinate(m, TargetWords(r));
    StartMove(m, TargetWords(r), r.Word(4));
}

void Stop(Emulator&, Machine& m, const Request&, uint8_t*) {
    StopMove(m);
}

void ClearParameters(Emulator&, Machine& m, const Request&, uint8_t*) {
    m.params = m.initialParams;
}

void ErrorDetail(Emulator&, Machine& m, const Request&, uint8_t* reply) {
    for (size_t i = 0; i < m.errorDetail.size(); ++i) {
        // Six values of four bytes fill the 24 bytes of the reply, little-endian, unlike the words
        // of the parameter image.
        PutLE32(reply + 4 * i, static_cast<uint32_t>(m.errorDetail[i]));
    }
}

void Version(Emulator&, Machine&, const Request& r, uint8_t* reply) {
    std::memcpy(reply, r.Word(0) == 0 ? KT316EMU_BOOT_VERSION : KT316EMU_MAIN_VERSION, 5);
}

void ReadParamBlock(Emulator&, Machine& m, const Request& r, uint8_t* reply) {
    const ParamBlock& b = BlockOf(r.code);
    std::copy_n(m.params.begin() + b.offset, b.size, reply);
}

void WriteParamBlock(Emulator&, Machine& m, const Request& r, uint8_t*) {
    const ParamBlock& b = BlockOf(r.code);
    // The slot code runs the handler even when the payload has the wrong length. A short one
    // changes only the start of the block, and a long one is cut so that it cannot run into the
    // next block: 70 bytes for code 48 store 60.
    const size_t n = std::min<size_t>(b.size, r.payload.size());
    std::copy_n(r.payload.begin(), n, m.params.begin() + b.offset);
}

void ReadErrorLog(Emulator&, Machine& m, const Request&, uint8_t* reply) {
    std::copy(m.errorLog.begin(), m.errorLog.end(), reply);
}

void WriteErrorLog(Emulator&, Machine& m, const Request& r, uint8_t*) {
    // Zeroed first, so a short payload leaves zeros behind it rather than the rest of the old log.
    m.errorLog.fill(0);
    std::copy_n(r.payload.begin(), std::min(m.errorLog.size(), r.payload.size()),
                m.errorLog.begin());
}

// Columns are code, payload size without the 4-byte block header, reply size and handler. A row
// without a handler still answers with zeros of its reply size, such as the 248 bytes of code 63.
constexpr RequestSpec kRequests[] = {
    {1, 8, 144, Status},
    {2, 0, 0, ClearError},
    {3, 4, 0, CommandSet},
    {5, 0, 0, Pause},
    {6, 0, 0, Resume},
    {7, 0, 0, Cancel},
    {8, 4, 0, SpindleOverride},
    {9, 4, 0, MoveOverride},
    {10, 4, 0, CutOverride},
    {11, 8, 0, Spindle},
    {12, 8, 0, MoveToView},
    {13, 8, 0, ReturnToWork},
    {14, 24, 0, Move},
    {15, 24, 0, Jog},
    {16, 0, 0, Stop},
    {17, 8, 0, ToolSensor},
    {18, 4, 0, RotationCenter},
    {19, 4, 0, SelectTool},
    {20, 0, 0, ReturnTool},
    {21, 4, 0, MeasureToolLengths},
    {22, 4, 0, MagazineCover},
    {24, 0, 0, ClearParameters},
    {25, 8, 0, BasePointHere},
    {26, 20, 0, BasePointValues},
    {27, 4, 0, Acceleration},
    {32, 0, 24, ErrorDetail},
    {33, 4, 5, Version},
    {34, 4, 0, nullptr},
    {35, 12, 0, ScaleCorrection},
    {41, 0, 152, ReadParamBlock},
    {42, 152, 0, WriteParamBlock},
    {43, 0, 168, ReadParamBlock},
    {44, 168, 0, WriteParamBlock},
    {45, 0, 184, ReadParamBlock},
    {46, 184, 0, WriteParamBlock},
    {47, 0, 60, ReadParamBlock},
    {48, 60, 0, WriteParamBlock},
    {49, 4, 0, WorkpieceLength},
    {53, 8, 0, StockerToolLength},
    {55, 0, 0, UnclampTool},
    {56, 0, 0, AtcHeight},
    {61, 8, 0, OriginAtNextCoordinate},
    {63, 0, 248, nullptr},
    {64, 0, 164, ReadErrorLog},
    {65, 164, 0, WriteErrorLog},
    {66, 4, 8, nullptr},
    {67, 4, 0, nullptr},
    {70, 0, 24, ReadParamBlock},
    {71, 24, 0, WriteParamBlock},
};

}  // namespace

int32_t Request::Word(size_t i) const {
    // Word 1 needs eight bytes, so a payload of seven gives 0 for it, not a partly read value.
    if (payload.size() < 4 * (i + 1))
        return 0;
    return static_cast<int32_t>(GetLE32(&payload[4 * i]));
}

const RequestSpec* FindRequest(uint8_t code) {
    // The pointer returned refers to the constant table and stays valid for the whole run.
    for (const RequestSpec& spec : kRequests) {
        if (spec.code == code)
            return &spec;
    }
    return nullptr;
}

}  // namespace kt316emu
