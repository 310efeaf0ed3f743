#include "tests/machine/MachineTestSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/NamedLock.h"

Bytes LeWords(std::initializer_list<std::int32_t> words) {
    Bytes b;
    for (const std::int32_t w : words) {
        const auto u = static_cast<std::uint32_t>(w);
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

void RecordingLog::WriteLogRaw(const QString& text, bool withTime) {
    m_text += (withTime ? QStringLiteral("@ ") : QString()) + text;
}

QStringList RecordingLog::Lines() const {
    QStringList lines = m_text.split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last line end, or an unended line
    return lines;
}

namespace {

// The lock file of the printer's exchange lock, named as the port lock names it.
std::string ExchangeLockPath(const std::string& printer) {
    return platform::SharedLockFolder() + "/corvane-" + platform::LockFileComponent(printer) +
           "_COM.lock";
}

}  // namespace

bool ExchangeLockFree(const std::string& printer) {
    // A descriptor of its own competes with the program's, also inside this process.
    const int fd = ::open(ExchangeLockPath(printer).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

ForeignExchangeLock::ForeignExchangeLock(const std::string& printer)
    : m_fd(::open(ExchangeLockPath(printer).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

ForeignExchangeLock::~ForeignExchangeLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void EmulatorMachineTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_printer = std::string("KT-316 ") + info->test_suite_name() + "." + info->name() + " " +
                std::to_string(::getpid());
    kt316emu_reset();
    ASSERT_EQ(kt316emu_add_printer(Printer(), 3, KT316EMU_MODE_NORMAL), 1);
    ASSERT_EQ(m_devIo.LoadDeviceLibrary(QStringLiteral(KT316EMU_LIBRARY_PATH)), 1);
    const QString printer = QString::fromStdString(m_printer);
    ASSERT_EQ(m_devIo.OpenDevice(printer), 1);
    m_profile.spindleProfiles[0] = SpindleProfile{.nMinRev = 5000, .nMaxRev = 50000, .nRevReso = 100};
    ASSERT_EQ(m_machine.Initialize(printer, &m_profile, &m_settings, &m_status, &m_devIo), 0);
    m_machine.SetUnitScale(10);
    kt316emu_clear_records();
    m_log.Clear();
}

void EmulatorMachineTest::TearDown() {
    std::vector<int> kinds;
    Kt316EmuViolation v;
    for (std::size_t i = 0; kt316emu_violation(i, &v); ++i) {
        kinds.push_back(v.kind);
    }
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
