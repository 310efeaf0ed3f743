// State of the emulator: the configured machines, the one open device of the process and the
// records tests read back. Everything is guarded by Emulator::mutex.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kestrix.h"
#include "kt316emu.h"

namespace kt316emu {

constexpr size_t kParamImageSize = 588;
constexpr size_t kErrorLogSize = 164;
constexpr size_t kPortWords = 9;
constexpr uint32_t kStateReady = 6;
constexpr uint32_t kStateSkipping = 8;
constexpr uint32_t kStateError = 9;

// A bulk write the machine could not take whole. The writer that waits (a blocking Write)
// holds it too, so it outlives the machine it was written to.
struct PendingWrite {
    KestrixOverlapped* record = nullptr;  // null for a blocking Write
    std::vector<uint8_t> data;
    size_t taken = 0;
    bool done = false;
    bool ok = false;
    int32_t error = 0;
};

// One request on its way through the slot protocol.
struct Exchange {
    bool haveData = false;         // a data block arrived since the last command block
    std::vector<uint8_t> payload;  // its payload
    uint8_t code = 0;              // request executed and not yet collected, 0 = none
    bool headerReady = false;      // the header has reported ready for it
    uint32_t busyLeft = 0;         // header reads that still report busy
    int64_t readyAtMs = 0;         // by the time source: busy until then (0 = no work time)
    std::vector<uint8_t> reply;    // its reply block, empty for codes without one
};

struct Motion {
    bool active = false;
    std::array<int32_t, 4> from{};
    std::array<int32_t, 4> to{};
    uint32_t step = 0;
    int32_t speed = 0;  // mm/min
};

// One emulated KT-316.
struct Machine {
    std::string name;
    int32_t mode = KT316EMU_MODE_NORMAL;

    bool plugged = true;
    uint32_t unplugCountdown = 0;       // calls until the unplug fault strikes, 0 = none set
    uint32_t unplugWriteCountdown = 0;  // bulk writes until it strikes, 0 = none set
    bool unplugWhileWriteWaits = false;
    bool neverReady = false;
    bool writeFailure = false;
    bool writePendingForever = false;
    uint8_t failReplyCode = 0;  // reply data of this request code cannot be read, 0 = none

    Exchange exchange;
    uint32_t busyReads = 0;
    std::array<uint32_t, 256> workTimeMs{};  // by request code
    uint32_t motionSteps = KT316EMU_DEFAULT_MOTION_STEPS;
    uint32_t skipSteps = KT316EMU_DEFAULT_SKIP_STEPS;

    uint32_t state = kStateReady;
    uint32_t stateAfterSkip = kStateReady;
    bool skipAfterCancel = false;  // the skip ends by itself after skipSteps status requests
    uint32_t skipLeft = 0;
    bool paused = false;
    uint32_t conditionBits = 0;  // bits 6 to 11 of the status flags
    int32_t firmError = 0;
    std::array<int32_t, 6> errorDetail{};
    int16_t stocker = 0;
    std::array<int32_t, 4> position{};      // machine counts
    std::array<int32_t, 4> workPosition{};  // where the job was paused, machine counts
    Motion motion;
    std::array<int32_t, 3> unitOffsets{};  // rotary unit X, Y, Z in 0.001 mm
    // Axis mask and mode code of an origin to take from the next move's target, mask 0 = none.
    uint32_t nextOriginMask = 0;
    uint32_t nextOriginMode = 0;
    std::array<uint16_t, kPortWords> ports{};
    uint16_t spindleOverride = 100;
    uint16_t cutOverride = 100;
    uint16_t moveOverride = 100;
    int32_t spindleSpeed = 0;
    bool spindleRunning = false;
    uint32_t panelEvents = 0;

    std::array<uint8_t, kParamImageSize> params{};
    std::array<uint8_t, kParamImageSize> initialParams{};  // what request 24 restores
    std::array<uint8_t, kErrorLogSize> errorLog{};

    uint32_t streamCapacity = KT316EMU_DEFAULT_STREAM_CAPACITY;
    uint32_t streamDrain = KT316EMU_DEFAULT_STREAM_DRAIN;
    uint32_t streamHeld = 0;
    std::string streamText;
    std::shared_ptr<PendingWrite> pending;
};

struct CallRecord {
    int32_t call = 0;
    int32_t result = 0;
    uint8_t request = 0;
    uint16_t value = 0;
    uint32_t length = 0;
    std::vector<uint8_t> data;
    std::string printer;
};

struct ViolationRecord {
    int32_t kind = 0;
    uint8_t code = 0;
    uint32_t length = 0;
    size_t call = 0;
    std::string printer;
};

struct RequestRecord {
    uint8_t code = 0;
    std::vector<uint8_t> payload;
    std::string printer;
};

struct Emulator {
    std::mutex mutex;
    std::condition_variable writeMoved;  // a pending write took bytes or ended
    std::deque<Machine> machines;        // a deque keeps machines in place as it grows
    Machine* open = nullptr;
    bool openGone = false;  // the open device was unplugged; only Close helps
    bool openOverlapped = false;
    std::deque<CallRecord> calls;
    bool transcript = true;  // calls are added to calls
    std::deque<ViolationRecord> violations;
    std::deque<RequestRecord> requests;
    Kt316EmuTimeSource timeSource = nullptr;
};

Emulator& Emu();
Machine* FindMachine(Emulator& e, const char* name);
// The open device, or null when none is open or it was unplugged.
Machine* Device(Emulator& e);
// Records a violation of the call that is running; its transcript entry comes at its end.
void Violate(Emulator& e, const Machine& m, int32_t kind, uint8_t code, uint32_t length);

}  // namespace kt316emu
