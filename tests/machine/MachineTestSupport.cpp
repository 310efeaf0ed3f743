#include "tests/machine/MachineTestSupport.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "machine/ConverterApi.h"

#include "platform/LibrarySymbols.h"
#include "platform/NamedLock.h"
#include "platform/StringTable.h"

QString StoppedText(unsigned reasonId) {
    return platform::LoadString(6202) + QStringLiteral("\r\n\r\n") + platform::LoadString(reasonId);
}

// Finds a regular file that opens and reports a size but fails on read, which the loopback
// interface's speed and duplex entries can do under Linux. Returns an empty string when neither
// behaves so, and the caller has to allow for that.
QString ReadErrorFile() {
    for (const char* path : {"/sys/class/net/lo/speed", "/sys/class/net/lo/duplex"}) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        char byte = 0;
        const bool fails = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                           ::read(fd, &byte, 1) < 0;
        ::close(fd);
        if (fails) {
            return QString::fromLatin1(path);
        }
    }
    return {};
}

Bytes LeWords(std::initializer_list<std::int32_t> words) {
    Bytes b;
    for (const std::int32_t w : words) {
        const auto u = static_cast<std::uint32_t>(w);
        // Low byte first: 258 becomes 02 01 00 00 and -1 becomes four bytes of FF. The unsigned
        // copy keeps the shifts free of sign extension.
        for (int shift = 0; shift < 32; shift += 8) {
            b.push_back(static_cast<std::uint8_t>(u >> shift));
        }
    }
    return b;
}

RecordingLog::RecordingLog() : m_previous(ProcessLogWriter::Set(this)) {}

RecordingLog::~RecordingLog() {
    ProcessLogWriter::Set(m_previous);
}

void RecordingLog::WriteLog(const QString& text) {
    m_text += QStringLiteral("@ ") + text + QStringLiteral("\r\n");
}

// Adds no line end of its own, so pieces join into one line until a text brings its own CR LF;
// Lines leaves out a piece that is not ended yet.
void RecordingLog::WriteLogRaw(const QString& text, bool withTime) {
    m_text += (withTime ? QStringLiteral("@ ") : QString()) + text;
}

QStringList RecordingLog::Lines() const {
    QStringList lines = m_text.split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last line end, or an unended line
    return lines;
}

namespace {

// Every run of these tests keeps its port locks in a folder of its own, made before the first
// test and removed after the last: the tests name their printers after the test and the process,
// so their lock files would otherwise pile up in the system's shared lock folder, and a test
// never shares a lock with a program running on this computer. An environment of the test run,
// not a static object, so that a program that first starts itself again under a wrapper leaves
// no folder behind.
class PrivateLockFolder final : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-locks-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name only after
        // this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        platform::SetSharedLockFolder(m_folder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::string m_folder;
};

::testing::Environment* const g_privateLockFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateLockFolder);

// The lock file of one of the printer's locks, named as the port lock names it.
std::string LockPath(const std::string& printer, const char* suffix) {
    return platform::SharedLockFolder() + "/corvane-" + platform::LockFileComponent(printer) +
           suffix + ".lock";
}

}  // namespace

bool ExchangeLockFree(const std::string& printer) {
    // A descriptor of its own competes with the program's, also inside this process.
    const int fd = ::open(LockPath(printer, "_COM").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    // The try does not block, and closing the descriptor drops the lock again, so the check leaves
    // the lock as it was.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

ForeignExchangeLock::ForeignExchangeLock(const std::string& printer, const char* suffix)
    : m_fd(::open(LockPath(printer, suffix).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    // Does not wait: when someone else has the lock, m_held is false and the object holds nothing.
    m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

ForeignExchangeLock::~ForeignExchangeLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// The loader returns the same copy for a library that is already loaded from this path, so the
// script set here is the one the program's converter calls answer from. The final m_clear drops
// what an earlier test left.
FakeConverter::FakeConverter() : m_module(::dlopen(Path(), RTLD_NOW | RTLD_LOCAL)) {
    platform::BindSymbol(m_module, "fake_tolvex_clear", m_clear);
    platform::BindSymbol(m_module, "fake_tolvex_on_line", m_onLine);
    platform::BindSymbol(m_module, "fake_tolvex_on_reset", m_onReset);
    platform::BindSymbol(m_module, "fake_tolvex_call_count", m_callCount);
    platform::BindSymbol(m_module, "fake_tolvex_call", m_call);
    platform::BindSymbol(m_module, "fake_tolvex_pump_found", m_pumpFound);
    m_clear();
}

FakeConverter::~FakeConverter() {
    ::dlclose(m_module);
}

const char* FakeConverter::Path() {
    return FAKE_TOLVEX_PATH;
}

std::vector<std::string> FakeConverter::Calls() const {
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < m_callCount(); ++i) {
        calls.emplace_back(m_call(i));
    }
    return calls;
}

int FakeConverter::Parameter(int id) const {
    const std::string prefix = "SetParameter(" + std::to_string(id) + ",";
    // This value comes back when the parameter was never set. Later calls overwrite earlier ones,
    // so the last value wins.
    int value = -999999;
    for (const std::string& call : Calls()) {
        // The prefix ends with the comma, so id 400 does not match SetParameter(4005,12). For id
        // 4005 stoi reads 12 and stops at the bracket.
        if (call.rfind(prefix, 0) == 0) {
            value = std::stoi(call.substr(prefix.size()));
        }
    }
    return value;
}

ScriptedUi::ScriptedUi() : m_previous(MachineUi::Set(this)) {}

ScriptedUi::~ScriptedUi() {
    MachineUi::Set(m_previous);
}

int ScriptedUi::Answer() {
    // Answers are used from the front, and once they run out each further box gets 1.
    if (answers.empty()) {
        return 1;
    }
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

int ScriptedUi::MessageBoxIdType(unsigned stringId, unsigned type) {
    boxes.push_back({stringId, QString(), type});
    return Answer();
}

int ScriptedUi::MessageBoxTextType(const QString& text, unsigned type) {
    boxes.push_back({0, text, type});
    return Answer();
}

QString JobFolder::Write(const char* name, const std::string& bytes) const {
    const QString path = Path(name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is handed out.
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return path;
}

QString JobFolder::Path(const char* name) const {
    return m_dir.filePath(QString::fromLatin1(name));
}

PanelTimers::PanelTimers(CCG770& machine, MachineStatus& status, std::function<void()> step) {
    // An interval of 0 fires on each pass of the event loop, so ticks come only while a loop runs.
    // The machine and status are captured by reference and must outlive the timer.
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this, &machine, &status, step] {
        ++m_ticks;
        machine.PollStatus(&status, 10);
        machine.ResetWriteEvent();
        if (step) {
            step();
        }
    });
    m_timer.start();
}

void EmulatorMachineTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id make the printer name unique, so tests do not meet on a lock
    // file.
    m_printer = std::string("KT-316 ") + info->test_suite_name() + "." + info->name() + " " +
                std::to_string(::getpid());
    kt316emu_reset();
    ASSERT_EQ(kt316emu_add_printer(Printer(), 3, KT316EMU_MODE_NORMAL), 1);
    ASSERT_EQ(m_devIo.LoadDeviceLibrary(QStringLiteral(KT316EMU_LIBRARY_PATH)), 1);
    const QString printer = QString::fromStdString(m_printer);
    ASSERT_EQ(m_devIo.OpenDevice(printer), 1);
    ConverterApi::SetLibraryName(FakeConverter::Path());
    m_profile.spindleProfiles[0] =
        SpindleProfile{.nMinRev = 5000, .nMaxRev = 50000, .nRevReso = 100};
    ASSERT_EQ(m_machine.Initialize(printer, &m_profile, &m_settings, &m_status, &m_devIo), 0);
    m_machine.SetUnitScale(10);
    // Initialize asked for the status; the tests start from a record and an event word that
    // no status request has touched yet.
    m_status = MachineStatus{};
    m_machine.SetStatusEvent(0xFFFFFFFFu);
    // Drops the records that opening and initializing made, so a test sees its own calls alone.
    kt316emu_clear_records();
    m_log.Clear();
    m_converter.Clear();
}

void EmulatorMachineTest::TearDown() {
    std::vector<int> kinds;
    Kt316EmuViolation v;
    for (std::size_t i = 0; kt316emu_violation(i, &v); ++i) {
        kinds.push_back(v.kind);
    }
    // The message is built only when the expectation fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(kinds.empty()) << "first violation kind " << kinds.front();
    m_devIo.CloseDevice();
    kt316emu_reset();
}

std::vector<EmuCall> EmulatorMachineTest::Calls() const {
    std::vector<EmuCall> calls;
    Kt316EmuCall c;
    for (std::size_t i = 0; kt316emu_call(i, &c); ++i) {
        calls.push_back({c.call, c.result, c.value, c.length, Bytes(c.data, c.data + c.size)});
    }
    return calls;
}

std::vector<EmuCall> EmulatorMachineTest::SlotReads(std::uint16_t value) const {
    std::vector<EmuCall> reads;
    for (const EmuCall& c : Calls()) {
        if (c.call == KT316EMU_CALL_READSLOT && c.value == value) {
            reads.push_back(c);
        }
    }
    return reads;
}

std::vector<WrittenRequest> EmulatorMachineTest::WrittenRequests() const {
    std::vector<WrittenRequest> requests;
    Bytes dataBlock;
    for (const EmuCall& c : Calls()) {
        if (c.call != KT316EMU_CALL_WRITESLOT || c.data.empty()) {
            continue;
        }
        // A block with first byte 0 is a data block and goes with the request written after it. It
        // is kept until the next data block, so a second request in a row carries it too, and a
        // request before any data block has an empty one.
        if (c.data[0] == 0) {
            dataBlock = c.data;
        } else {
            requests.push_back({dataBlock, c.data});
        }
    }
    return requests;
}

std::vector<int> EmulatorMachineTest::RequestCodes() const {
    std::vector<int> codes;
    Kt316EmuRequest r;
    for (std::size_t i = 0; kt316emu_request(i, &r); ++i) {
        codes.push_back(r.code);
    }
    return codes;
}

Bytes EmulatorMachineTest::LastPayload(int code) const {
    Bytes payload;
    Kt316EmuRequest r;
    for (std::size_t i = 0; kt316emu_request(i, &r); ++i) {
        if (r.code == code) {
            // Each match replaces the one before, so the last remains; without a match the payload
            // stays empty.
            payload.assign(r.payload, r.payload + r.size);
        }
    }
    return payload;
}

int EmulatorMachineTest::CountRequests(int code) const {
    int n = 0;
    for (const int c : RequestCodes()) {
        n += c == code ? 1 : 0;
    }
    return n;
}

int EmulatorMachineTest::Poll(int coordSys) {
    return m_machine.PollStatus(&m_status, coordSys);
}

std::string EmulatorMachineTest::StreamText() const {
    // The first call passes no buffer and serves to get the length; the second fills the text
    // sized by it.
    std::string text(kt316emu_stream_text(Printer(), nullptr, 0), '\0');
    kt316emu_stream_text(Printer(), text.data(), text.size());
    return text;
}

std::vector<std::string> EmulatorMachineTest::WrittenTexts() const {
    std::vector<std::string> texts;
    for (const EmuCall& c : Calls()) {
        if (c.call == KT316EMU_CALL_WRITE) {
            texts.emplace_back(c.data.begin(), c.data.end());
        }
    }
    return texts;
}

void StubMachineTest::SetUp() {
    m_handle = ::dlopen(DEVIO_STUB_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_handle, nullptr) << ::dlerror();
    DevIoStubStateFn state = nullptr;
    platform::BindSymbol(m_handle, "DevIoStubGetState", state);
    ASSERT_NE(state, nullptr);
    // This is the state inside the library that m_devIo loads below from the same path. It is
    // cleared before the device is opened, so the calls made by OpenDevice and Initialize stay in
    // the counts, unlike in the emulator fixture.
    m_stub = state();
    *m_stub = DevIoStubState{};
    ASSERT_EQ(m_devIo.LoadDeviceLibrary(QStringLiteral(DEVIO_STUB_PATH)), 1);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString printer =
        QStringLiteral("KT-316 stub %1.%2 %3")
            .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))
            .arg(::getpid());
    ASSERT_EQ(m_devIo.OpenDevice(printer), 1);
    m_profile.vReso = {0.01, 0.01, 0.01};
    m_profile.vResoCC = {0.001, 0.001, 0.001};
    m_profile.rotAxisProfiles[0].dResoCC = 0.001;
    ConverterApi::SetLibraryName(FakeConverter::Path());
    ASSERT_EQ(m_machine.Initialize(printer, &m_profile, &m_settings, &m_status, &m_devIo), 0);
}

void StubMachineTest::TearDown() {
    // TearDown also runs after a failed ASSERT in SetUp, when the handle may be null.
    if (m_handle) {
        ::dlclose(m_handle);
    }
}

void StubMachineTest::SetReply(const Bytes& reply) {
    std::copy(reply.begin(), reply.end(), m_stub->slotReply);
    // An empty reply sets the length to 0, and reads at value 4 return the fill byte again.
    m_stub->slotReplyLength = static_cast<std::uint32_t>(reply.size());
}
