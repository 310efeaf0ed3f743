#ifndef TESTS_MACHINE_MACHINETESTSUPPORT_H
#define TESTS_MACHINE_MACHINETESTSUPPORT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "kt316emu.h"
#include "machine/CCG770.h"
#include "machine/CDevIoLib.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "machine/ProcessLogWriter.h"
#include "tests/machine/DevIoStub.h"
#include "tests/machine/FakeClock.h"
#include "tests/machine/FakeTolvex.h"

using Bytes = std::vector<std::uint8_t>;

// "Output was stopped." with the text of the reason below it.
QString StoppedText(unsigned reasonId);

// A regular file whose reads fail (the kernel refuses to report the speed of the loopback
// network device), for the paths that meet a read error; empty when this system has none.
QString ReadErrorFile();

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
    using CCGBase::m_cancel;
    using CCGBase::m_errorDetail;
    using CCGBase::m_originSearch;
    using CCGBase::m_outputRunning;
    using CCGBase::m_spindleSpeed;
    using CCGBase::m_stop;
    using CCGBase::m_updateMode;
};

// Whether another holder could take the printer's exchange lock right now.
bool ExchangeLockFree(const std::string& printer);

// Holds one of the printer's locks as another program would, for its lifetime: the exchange
// lock ("_COM") or the use lock ("_USE").
class ForeignExchangeLock {
public:
    explicit ForeignExchangeLock(const std::string& printer, const char* suffix = "_COM");
    ~ForeignExchangeLock();
    ForeignExchangeLock(const ForeignExchangeLock&) = delete;
    ForeignExchangeLock& operator=(const ForeignExchangeLock&) = delete;
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// The stand-in converter library, opened by path as the machine opens it; its script and
// records are those the machine object sees.
class FakeConverter {
public:
    FakeConverter();
    ~FakeConverter();
    FakeConverter(const FakeConverter&) = delete;
    FakeConverter& operator=(const FakeConverter&) = delete;

    static const char* Path();
    void Clear() const { m_clear(); }
    void OnLine(const char* line, const char* commands, int error = 0, int held = 0) const {
        m_onLine(line, commands, error, held);
    }
    void OnReset(const char* commands) const { m_onReset(commands); }
    std::vector<std::string> Calls() const;
    // The value a parameter was last set to; -999999 when it was never set.
    int Parameter(int id) const;
    bool PumpFound() const { return m_pumpFound() == 1; }

private:
    void* m_module = nullptr;
    FakeTolvexClearFn m_clear = nullptr;
    FakeTolvexOnLineFn m_onLine = nullptr;
    FakeTolvexOnResetFn m_onReset = nullptr;
    FakeTolvexCallCountFn m_callCount = nullptr;
    FakeTolvexCallFn m_call = nullptr;
    FakeTolvexPumpFoundFn m_pumpFound = nullptr;
};

// The operator, by script: message boxes are recorded and answered (OK unless told), the
// dialogs run the hooks the test sets. Installed for its lifetime.
class ScriptedUi final : public MachineUi {
public:
    struct Box {
        unsigned id = 0;  // 0 for a box given its text
        QString text;
        unsigned type = 0;
    };

    ScriptedUi();
    ~ScriptedUi() override;

    int MessageBoxIdType(unsigned stringId, unsigned type) override;
    int MessageBoxTextType(const QString& text, unsigned type) override;
    void SetFirmwareVersion(const QString& version) override { firmwareVersion = version; }
    void SetBooterVersion(const QString& version) override { booterVersion = version; }
    void OpenWaitMessage(CCGBase*, int iconKind, unsigned stringId) override {
        waitMessages.push_back({stringId, iconKind});
    }
    void CloseWaitMessage() override { ++waitMessagesClosed; }
    int RunToolGrippedDialog(QObject*, CCGBase*, bool handyPanel) override {
        ++toolGripped;
        return toolGrippedDialog ? toolGrippedDialog(handyPanel) : 2;
    }
    int RunCommandSetDialog(QObject*, CCGBase* machine, MachineParam* settings,
                            bool& closed) override {
        ++commandSet;
        closed = true;
        return commandSetDialog ? commandSetDialog(machine, settings, closed) : 2;
    }
    void RunCommandSetNotice(QObject*, MachineParam*) override { ++commandSetNotices; }
    void RunFirmwareUpdateDialog(QObject*, CCGBase*) override { ++firmwareUpdates; }
    void RunConnectedUnitsDialog(ConnectedUnits&) override {}

    // Answers of the next message boxes, in order; OK once they are used up.
    std::vector<int> answers;
    std::vector<Box> boxes;
    QString firmwareVersion;
    QString booterVersion;
    std::vector<std::pair<unsigned, int>> waitMessages;  // string id, icon kind
    int waitMessagesClosed = 0;
    int toolGripped = 0;
    int commandSet = 0;
    int commandSetNotices = 0;
    int firmwareUpdates = 0;
    std::function<int(bool)> toolGrippedDialog;
    std::function<int(CCGBase*, MachineParam*, bool&)> commandSetDialog;

private:
    int Answer();
    MachineUi* m_previous;
};

// Files to cut, in a folder that lasts as long as the object.
class JobFolder {
public:
    // Writes the bytes to the named file and returns its path.
    QString Write(const char* name, const std::string& bytes) const;
    QString Path(const char* name) const;
    bool IsValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// The panel's two timers while a machine operation dispatches events: the poll and the end
// of completed writes, then the test's own step.
class PanelTimers {
public:
    explicit PanelTimers(CCG770& machine, MachineStatus& status, std::function<void()> step = {});
    int Ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    int m_ticks = 0;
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

    // The bytes the machine has taken from bulk writes, and each write's bytes in order.
    std::string StreamText() const;
    std::vector<std::string> WrittenTexts() const;

    FakeClock m_clock;
    RecordingLog m_log;
    ScriptedUi m_ui;
    FakeConverter m_converter;
    MachineProfile m_profile;
    MachineParam m_settings;
    MachineStatus m_status;
    CDevIoLib m_devIo;
    TestMachine m_machine;
    std::string m_printer;
};

// A machine behind the stand-in device library, whose answers the test sets, initialised on
// virtual time with the stand-in converter. Every slot read reports the length asked for and
// a ready header unless the test says otherwise.
class StubMachineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The bytes the next reply blocks read at value 4 return, zeros beyond them.
    void SetReply(const Bytes& reply);

    FakeClock m_clock;
    void* m_handle = nullptr;
    DevIoStubState* m_stub = nullptr;
    MachineProfile m_profile;
    MachineParam m_settings;
    MachineStatus m_status;
    CDevIoLib m_devIo;
    TestMachine m_machine;
};

#endif
