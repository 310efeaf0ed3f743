#ifndef TESTS_MACHINE_MACHINETESTSUPPORT_H
#define TESTS_MACHINE_MACHINETESTSUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "kt316emu.h"
#include "machine/CCG770.h"
#include "machine/CDevIoLib.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/ProcessLogWriter.h"
#include "tests/machine/FakeClock.h"

using Bytes = std::vector<std::uint8_t>;

// Payload words as the machine reads them, little-endian.
Bytes LeWords(std::initializer_list<std::int32_t> words);

// The process log as one text, each time of day written as "@"; installed for its lifetime.
class RecordingLog final : public ProcessLogWriter {
public:
    RecordingLog();
    ~RecordingLog() override;
    void WriteLog(const QString& text) override;
    void WriteLogRaw(const QString& text, bool withTime) override;
    // The lines written so far, without their CR LF.
    QStringList Lines() const;
    int Count(const QString& line) const { return static_cast<int>(Lines().count(line)); }
    void Clear() { m_text.clear(); }

private:
    QString m_text;
    ProcessLogWriter* m_previous;
};

// The real machine with the members of the base in view.
class TestMachine : public CCG770 {
public:
    using CCGBase::m_errorDetail;
    using CCGBase::m_originSearch;
    using CCGBase::m_outputRunning;
    using CCGBase::m_spindleSpeed;
    using CCGBase::m_stop;
    using CCGBase::m_updateMode;
};

// Whether another holder could take the printer's exchange lock right now.
bool ExchangeLockFree(const std::string& printer);

// Holds the printer's exchange lock as another program would, for its lifetime.
class ForeignExchangeLock {
public:
    explicit ForeignExchangeLock(const std::string& printer);
    ~ForeignExchangeLock();
    ForeignExchangeLock(const ForeignExchangeLock&) = delete;
    ForeignExchangeLock& operator=(const ForeignExchangeLock&) = delete;
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// One call of the emulator's transcript, with its bytes copied.
struct EmuCall {
    int call = 0;
    int result = 0;
    std::uint16_t value = 0;
    std::uint32_t length = 0;
    Bytes data;
};

// One exchange as written: its data block and its command block.
struct WrittenRequest {
    Bytes dataBlock;
    Bytes commandBlock;
};

// A machine behind a printer of the emulator, initialised and connected as the program
// connects it, on virtual time, with a recorded process log. The emulator must report no
// protocol violation over the whole test.
class EmulatorMachineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const char* Printer() const { return m_printer.c_str(); }
    std::vector<EmuCall> Calls() const;
    // Slot reads at the value, in order.
    std::vector<EmuCall> SlotReads(std::uint16_t value) const;
    std::vector<WrittenRequest> WrittenRequests() const;
    // Codes of the requests the machine executed, in order.
    std::vector<int> RequestCodes() const;
    // Payload of the last executed request of the code.
    Bytes LastPayload(int code) const;
    int CountRequests(int code) const;
    // One periodic poll that gets its answer (a request and the reply on the same tick).
    int Poll(int coordSys = 10);

    FakeClock m_clock;
    RecordingLog m_log;
    MachineProfile m_profile;
    MachineParam m_settings;
    MachineStatus m_status;
    CDevIoLib m_devIo;
    TestMachine m_machine;
    std::string m_printer;
};

#endif
