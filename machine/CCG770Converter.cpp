#include <charconv>
#include <cstring>

#include <QIODevice>

#include "machine/CCG770.h"
#include "machine/CommandText.h"
#include "machine/CountConversion.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "machine/ProcessLogWriter.h"
#include "platform/Clock.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

using namespace command_text;

constexpr int kG54 = 3;
constexpr int kG59 = 8;
constexpr int kWorkOffsetBase = 51;  // G code 54 is coordinate system 3
constexpr int kFirstWorkOffsetCode = 54;
constexpr int kLastWorkOffsetCode = 59;

constexpr int kResetFull = 2;
constexpr int kResetPosition = 4;
constexpr int kToolChangeSleepMs = 100;
constexpr int kIdleSleepMs = 10;
constexpr int kIdlePasses = 100;

constexpr unsigned kOutputStoppedId = 6202;
constexpr unsigned kCuttingInProgressId = 6207;
constexpr unsigned kUnspecifiedErrorId = 3309;
constexpr unsigned kNoResponseTextId = 3001;

// Parameter ids of the converter that a job sets.
enum ConverterParam : int {
    kLowerLimitX = 20,  // to 22: the work area's lower X, Y, Z in thousandths of a millimetre
    kUpperLimitX = 26,  // to 28: its upper X, Y, Z
    kPositionX = 4005,  // to 4008: X, Y, Z in thousandths of a millimetre, A of a degree
    kSpindleSpeed = 1006,
    kDiameterOffsetType = 3044,
    kDecimalPointMode = 3045,
    kBlockSkipOff = 3047,
    kDiameterOffset1 = 3048,  // to 3055
    kToolDNumber1 = 3058,     // to 3061
};

// The converter's decimal point mode for each calculation type of the settings.
int DecimalPointMode(int calcType) {
    switch (calcType) {
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 1;
        default:
            return 0;
    }
}

// The tool-diameter offsets the offset dialog allows, in thousandths of a millimetre.
constexpr std::int32_t kDiameterOffsetLimit = 10000;

// printf's "%<width>.<precision>f" in the C locale, whatever the process locale.
std::string FixedText(double value, int width, int precision) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision)
            .ptr;
    std::string text(digits, end);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

}  // namespace

void CCG770::ConverterCallback(const char* text) {
    if (s_converterOwner) {
        s_converterOwner->OnConverterCommand(text);
    }
}

// An exported file is cut later as a native file, so it holds exactly the commands that
// streaming the same programs would write to the machine: the same ones are dropped. The
// waits and resynchronisations that follow a line act on the machine and are left out.
void CCG770::OnConverterCommand(const char* text) {
    const int prefix = MatchCommandPrefix(text);
    const bool dropped = (prefix == kZSpeed && m_zSpeedOverride == 1) || prefix == kProgramPause;
    if (m_exportMode) {
        if (!dropped && ExportLine(text) != 0) {
            m_exportFailed = 1;
            m_cancel = 1;
        }
        return;
    }
    if (m_cancel || m_writeFailed) {
        return;
    }
    m_lastPrefix = prefix;
    if (prefix == kWorkOffset) {
        m_lastCoNumber = ParseCommandNumber(text + 3);
    }
    if (dropped) {
        return;
    }
    WriteToMachine(text, static_cast<std::uint32_t>(std::strlen(text)));
}

// One command a line; a command that brings its own line end gets CR LF in its place.
int CCG770::ExportLine(const char* text) {
    if (!m_exportFile) {
        return -1;
    }
    QByteArray line(text);
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    line += "\r\n";
    return m_exportFile->write(line) == line.size() ? 0 : -1;
}

// The converter counts thousandths of a millimetre (of a degree for A). The record's
// millimetres lie on the display step (0.01 mm), so the exact counts of the reply are taken.
void CCG770::SetConverterPosition(int coordSys) {
    MachineStatus scratch;
    const bool answered = QueryStatus(&scratch, coordSys) == 0;
    const std::array<double, 4> counts = answered ? m_rawCounts : std::array<double, 4>{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double perCount = m_profile ? m_profile->vResoCC[i] : 0.0;
        m_converter.SetParameter(kPositionX + static_cast<int>(i),
                                 ThousandthsOf(counts[i] * perCount).value_or(0));
    }
    const double degreesPerCount = m_profile ? m_profile->rotAxisProfiles[0].dResoCC : 0.0;
    m_converter.SetParameter(kPositionX + 3,
                             ThousandthsOf(counts[3] * degreesPerCount).value_or(0));
}

// The converter holds its moves inside the machine's work area; an end that gives no
// thousandths keeps the converter's own limit.
void CCG770::SetConverterLimits() {
    if (!m_profile || !m_profile->area.valid) {
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const int axis = static_cast<int>(i);
        if (const std::optional<std::int32_t> low = ThousandthsOf(m_profile->area.min[i])) {
            m_converter.SetParameter(kLowerLimitX + axis, *low);
        }
        if (const std::optional<std::int32_t> high = ThousandthsOf(m_profile->area.max[i])) {
            m_converter.SetParameter(kUpperLimitX + axis, *high);
        }
    }
}

// An offset outside the dialog's range is never passed on: the offset is 0 instead (logged).
std::int32_t CCG770::DiameterOffset(int number) const {
    const double cutter = m_settings->toolComp[static_cast<std::size_t>(number - 1)].dCutter;
    const std::optional<std::int32_t> thousandths =
        ThousandthsOf(cutter, -kDiameterOffsetLimit, kDiameterOffsetLimit);
    if (!thousandths) {
        ProcessLogWriter::Get().WriteLog(
            QStringLiteral("CCG770::BeginConvert:dCutter of ToolComp%1 out of range, 0 used")
                .arg(number));
    }
    return thousandths.value_or(0);
}

int CCG770::BeginConvert() {
    if (!m_converter.IsLoaded() || !m_settings) {
        return 8;
    }
    m_cancel = 0;
    m_stop = 0;
    m_writeFailed = 0;
    if (!SettlePendingWrite(true)) {
        WriteFailed();
    }
    SetConverterPosition(kG54);
    SetConverterLimits();
    int spindle = 0;
    if (m_status && m_status->spindleSpeed > 0) {
        GetSpindleSpeed(spindle);
    }
    m_converter.SetParameter(kSpindleSpeed, spindle);
    m_converter.SetParameter(kDiameterOffsetType, m_settings->bCutterCompType != 0 ? 1 : 0);
    for (int i = 0; i < MachineParam::kToolComps; ++i) {
        m_converter.SetParameter(kDiameterOffset1 + i, DiameterOffset(i + 1));
    }
    for (int i = 0; i < MachineParam::kStockers; ++i) {
        const int number = m_settings->stockParam[static_cast<std::size_t>(i)].nToolDiaComp;
        m_converter.SetParameter(kToolDNumber1 + i, number < 0 ? 0 : number);
    }
    m_converter.SetParameter(kDecimalPointMode, DecimalPointMode(m_settings->eCalcType));
    m_converter.SetParameter(kBlockSkipOff, m_settings->bSkipOpBlock == 0 ? 1 : 0);
    m_converter.Reset(kResetFull);
    if (!LockPort(CPortLock::kUse, 0)) {
        MachineUi::Get().MessageBoxIdType(kCuttingInProgressId,
                                          platform::kMbOk | platform::kMbIconExclamation);
        return 8;
    }
    const int code = m_status ? m_status->workOffsetCode : 0;
    OnConverterCommand(("!CO" + std::to_string(code) + ";\n").c_str());
    LockPort(CPortLock::kUse, 1);
    if (m_writeFailed) {
        ReportWriteFailure();
        return 3;
    }
    return 0;
}

void CCG770::ResyncConverter(int coordSys) {
    SetConverterPosition(coordSys >= kG54 && coordSys <= kG59 ? coordSys : kG54);
    m_converter.Reset(kResetPosition);
}

int CCG770::ConvertLine(const std::string& line, int wait) {
    if (!m_converter.IsLoaded()) {
        return -1;
    }
    m_lastPrefix = kNone;
    return AfterConvert(m_converter.ExecConvert(line.c_str()), wait);
}

// What follows every convert call: a converter error stops the output, a tool change or a
// work-offset selection resynchronises the converter, a pause pauses the machine.
int CCG770::AfterConvert(int r, int wait) {
    if (m_writeFailed) {
        ReportWriteFailure();
        return -1;
    }
    if (r != 0) {
        if (!m_exportMode) {
            WaitReady(true);
        }
        const unsigned id = LookupErrorMessage(m_converter.GetError());
        ShowStopped(id != 0 ? id : kUnspecifiedErrorId, platform::kMbIconExclamation);
        return -1;
    }
    // Every wait of the road ends on a cancel, a stop or a lost machine, and what would follow
    // it is left undone.
    if (m_lastPrefix == kToolChange) {
        WaitReady(true);
        if (JobEnded()) {
            return m_lastPrefix;
        }
        platform::GetClock().SleepMs(kToolChangeSleepMs);
        WaitReady(true);
        if (JobEnded()) {
            return m_lastPrefix;
        }
        ResyncConverter((m_status ? m_status->workOffsetCode : 0) - kWorkOffsetBase);
    } else if (m_lastPrefix == kWorkOffset) {
        WaitReady(true);
        if (JobEnded()) {
            return m_lastPrefix;
        }
        const int code =
            m_lastCoNumber >= kFirstWorkOffsetCode && m_lastCoNumber <= kLastWorkOffsetCode
                ? m_lastCoNumber
                : kFirstWorkOffsetCode;
        if (m_status) {
            m_status->workOffsetCode = code;
        }
        ResyncConverter(code - kWorkOffsetBase);
    }
    if (wait) {
        WaitReady(true);
    } else if (m_lastPrefix == kProgramPause) {
        WaitReady(true);
        if (!JobEnded()) {
            Pause();
        }
    }
    return m_lastPrefix;
}

// The end of a file: what the compensation's look-ahead still holds is converted and sent
// like the commands of a line.
int CCG770::FlushConverter() {
    if (!m_converter.IsLoaded()) {
        return -1;
    }
    m_lastPrefix = kNone;
    m_converter.Reset(TOLVEX_RESET_END_OF_INPUT);
    return AfterConvert(m_converter.GetStatus() & STATUS_ERROR, 0);
}

int CCG770::FlushConvert() {
    FlushConverter();
    if (!m_status) {
        return 0;
    }
    QueryStatus(m_status, m_pollCoordSys);
    int still = 0;
    while (!JobEnded() && PumpMessages()) {
        if (m_status->moving || m_status->working || m_status->paused) {
            still = 0;
        } else if (++still > kIdlePasses) {
            break;
        }
        platform::GetClock().SleepMs(kIdleSleepMs);
        RefreshForWait();
    }
    return 0;
}

int CCG770::SetZSpeedOverride(int on) {
    if (on && m_profile) {
        // The profile's maximum Z speed in millimetres per second.
        const double speed = m_profile->speed.max[2] * 0.016666666666666666;
        const std::string text = "!VZ" + FixedText(speed, 3, 2) + ";";
        m_zSpeedOverride = 0;
        OnConverterCommand(text.c_str());
    }
    m_zSpeedOverride = on;
    return 0;
}

int CCG770::IsConvertError() {
    return m_converter.IsLoaded() ? m_converter.GetStatus() & STATUS_ERROR : 0;
}

void CCG770::ShowStopped(unsigned reasonId, unsigned type) {
    const QString text = platform::LoadString(kOutputStoppedId) + QStringLiteral("\r\n\r\n") +
                         platform::LoadString(reasonId);
    MachineUi::Get().MessageBoxTextType(text, platform::kMbOk | type);
}

void CCG770::ReportWriteFailure() {
    if (m_writeFailed == 1) {
        m_writeFailed = 2;
        ShowStopped(kNoResponseTextId, platform::kMbIconExclamation);
    }
}
