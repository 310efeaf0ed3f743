#include <array>
#include <cstring>

#include "machine/CCG770.h"
#include "machine/CDevIoLib.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "machine/ProcessLogWriter.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

constexpr int kNcWorkOffsetCode = 54;

// The boot status block, read at the reply header's address without a request.
constexpr std::uint32_t kBootBlockSize = 20;
constexpr std::size_t kBootTextOffset = 4;
constexpr std::size_t kBootTextLength = 16;

// Port word 1: a bit that reads 0 when its option unit is connected.
constexpr int kPortAtcAbsent = 9;
constexpr int kPortRotaryAbsent = 7;

// USR3PROF holds the machine ID + 64 in this byte.
constexpr std::size_t kMachineIdByte = 144;
constexpr int kMachineIdBias = 64;

constexpr const char* kSelfCheckItems[] = {
    "DRAM check",        "FLASH ROM check",   "X axis load check", "Y axis load check",
    "Z axis load check", "A axis load check", "H8S voltage check", "external port check",
};
constexpr std::size_t kAAxisItem = 5;
constexpr int kAAxisBit = 1 << 3;

void Log(const QString& line) {
    ProcessLogWriter::Get().WriteLog(line);
}

void LogRaw(const QString& text, bool withTime) {
    ProcessLogWriter::Get().WriteLogRaw(text, withTime);
}

}  // namespace

CCG770* CCG770::s_converterOwner = nullptr;

CCG770::CCG770() = default;

CCG770::~CCG770() {
    SettlePendingWrite(false);
    if (s_converterOwner == this) {
        s_converterOwner = nullptr;
    }
}

int CCG770::Initialize(const QString& printerName, MachineProfile* profile, MachineParam* settings,
                       MachineStatus* status, CDevIoLib* devIo) {
    m_portLock.CreateMutexes(printerName);
    Log(QStringLiteral("CCG770::Initialize()"));
    m_initialized = 1;
    m_printerName = printerName;
    m_writeState = 0;
    CCGBase::Initialize(printerName, profile, settings, status, devIo);
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    QString bootText;
    m_updateMode = IsBootMode(first, second, bootText);
    if (m_updateMode) {
        Log(QStringLiteral("\tEnter update mode"));
    } else {
        Log(QStringLiteral("\tEnter normal mode"));
        QueryStatus(m_status, kMachineCoordinates);
        GetMachineVersion();
        Log(QStringLiteral("\tGet machine version(BOOTER:%1/MAIN:%2)")
                .arg(m_bootVersion, m_mainVersion));
        Log(QStringLiteral("\tCheck option parts"));
        CheckOptionUnits();
        ReloadParameters(3);
        if (m_settings) {
            m_settings->eCoordSys = kMachineCoordinates;
            if (m_status) {
                m_status->workOffsetCode =
                    m_settings->dwCommandSet == kNcCommandSet ? kNcWorkOffsetCode : 0;
            }
        }
        Log(QStringLiteral("\tGet machine parameter from machine"));
        if (m_settings) {
            m_jobs.LoadList(*m_settings);
        }
    }
    if (!BindConverter()) {
        return 1;
    }
    if (m_settings && m_profile) {
        const SpindleProfile& spindle = m_profile->Spindle(m_settings->nSpindle);
        Log(QString::asprintf("\tSPINDLE(%d) MIN:%d MAX:%d RESO:%d", m_settings->nSpindle,
                              spindle.nMinRev, spindle.nMaxRev, spindle.nRevReso));
    }
    Log(QStringLiteral("CCG770::Initialize:exit"));
    m_stopPolling = false;
    return 0;
}

// A missing library is reported, an incomplete one is not.
bool CCG770::BindConverter() {
    if (m_converter.IsLoaded()) {
        m_converter.Unload();
        Log(QStringLiteral("\tFreeLibrary"));
    }
    if (!m_converter.Open()) {
        return false;
    }
    Log(QStringLiteral("\tLoadLibraryEx"));
    if (!m_converter.Bind()) {
        return false;
    }
    Log(QStringLiteral("\t\tCheck Function"));
    s_converterOwner = this;
    m_zSpeedOverride = 0;
    m_converter.SetCallback(&CCG770::ConverterCallback);
    Log(QStringLiteral("\t\tSet callback function"));
    return true;
}

// A lost or closing machine is not asked: no boot loader answers.
int CCG770::IsBootMode(std::uint8_t& first, std::uint8_t& second, QString& text) {
    std::uint8_t block[kBootBlockSize] = {};
    if (ClosedToExchanges() || !m_devIo ||
        !m_devIo->ReadSlotData(block, slot::kSlot, slot::kBlockValue, sizeof block)) {
        return 0;
    }
    if (block[0] != 0xFF || block[1] != 0xFF) {
        first = 0;
        second = 0;
        text.clear();
        return 0;
    }
    first = block[2];
    second = block[3] == 0xFF ? 0 : block[3];
    const char* bootText = reinterpret_cast<const char*>(block + kBootTextOffset);
    text =
        QString::fromLatin1(bootText, static_cast<qsizetype>(::strnlen(bootText, kBootTextLength)));
    return 1;
}

int CCG770::GetMachineVersion() {
    if (m_updateMode) {
        return kRefused;
    }
    const auto version = [this](std::int32_t which) {
        TransactWords(slot::kVersion, {which});
        // Five characters, not terminated; a reply that never came leaves zeros.
        const std::span<const std::uint8_t> reply = Reply(slot::kVersion);
        const char* chars = reinterpret_cast<const char*>(reply.data());
        return QString::fromLatin1(chars, static_cast<qsizetype>(::strnlen(chars, reply.size())));
    };
    m_bootVersion = version(0);
    MachineUi::Get().SetBooterVersion(m_bootVersion);
    m_mainVersion = version(1);
    MachineUi::Get().SetFirmwareVersion(m_mainVersion);
    return kDone;
}

void CCG770::CheckOptionUnits() {
    if (!m_settings || !m_status) {
        return;
    }
    const std::uint16_t port1 = m_status->portWords[1];
    m_settings->bUseATC = (port1 >> kPortAtcAbsent & 1u) == 0 ? 1 : 0;
    m_settings->nATC = m_settings->bUseATC == 1 ? 1 : 0;
    if (m_settings->bUseATC) {
        Log(QStringLiteral("\t\tATC の接続を認識しました"));
    }
    m_settings->bUseRotAxis = (port1 >> kPortRotaryAbsent & 1u) == 0 ? 1 : 0;
    m_settings->nRotAxis = m_settings->bUseRotAxis == 1 ? 1 : 0;
    if (m_settings->bUseRotAxis) {
        Log(QStringLiteral("\t\tKRU の接続を認識しました"));
    }
}

// From now on every wait of the machine ends and nothing but the close's own exchanges
// reaches it.
int CCG770::StopPolling() {
    m_stopPolling = true;
    return CCGBase::StopPolling();
}

// The close's own exchanges: the reply still outstanding (a wait's or the poll's) is collected
// first, so that the cancel can be sent, and each reply is read without dispatching events.
// A reply that cannot be collected loses the machine, which then gets nothing more. Afterwards
// the machine is closed: nothing more is written to it.
int CCG770::Finalize() {
    if (m_finalized) {
        return 0;
    }
    m_finalized = true;
    m_closeExchanges = true;
    if (WaitReply() == 1) {
        SetError(kErrorNoResponse);
    }
    CancelOutput();
    StopJob();
    m_closeExchanges = false;
    StopPolling();
    LogRaw(QStringLiteral("CCG770::Finalize"), true);
    LogRaw(QStringLiteral(":exit\r\n"), false);
    return 0;
}

int CCG770::Finalize2() {
    LogRaw(QStringLiteral("CCG770::Finalize2"), true);
    if (m_converter.IsLoaded()) {
        m_converter.Unload();
    }
    m_portLock.CloseMutexes();
    LogRaw(QStringLiteral(":exit\r\n"), false);
    return 0;
}

// Runs on a temporary object with a settings record of its own. A read that fails gives -1
// like a busy machine: its zero bytes would read as machine ID -64.
int CCG770::ProbeMachine(const QString& printerName, CDevIoLib* devIo) {
    MachineParam probeSettings;
    m_devIo = devIo;
    m_settings = &probeSettings;
    m_portLock.CreateMutexes(printerName);
    int id = -1;
    if (m_portLock.WaitCom(CPortLock::kExchangeWaitMs)) {
        std::uint8_t first = 0;
        std::uint8_t second = 0;
        QString text;
        if (IsBootMode(first, second, text)) {
            id = 0;
        } else {
            bool read = true;
            for (const std::uint8_t code :
                 {slot::kReadUsr3Prof, slot::kReadUsr4Prof, slot::kReadUsr5Prof}) {
                read = read && Transact(code, 0, 0, nullptr, 0) == 0;
            }
            if (read) {
                const auto idByte =
                    static_cast<std::int8_t>(Reply(slot::kReadUsr3Prof)[kMachineIdByte]);
                id = idByte - kMachineIdBias;
            }
        }
        m_portLock.ReleaseCom();
    }
    m_portLock.CloseMutexes();
    m_settings = nullptr;
    return id;
}

int CCG770::GetSelfCheckItems(QStringList& items) {
    items.clear();
    for (std::size_t i = 0; i < std::size(kSelfCheckItems); ++i) {
        if (i == kAAxisItem && !(m_installedAxes & kAAxisBit)) {
            continue;
        }
        items.append(QString::fromLatin1(kSelfCheckItems[i]));
    }
    return 1;
}
